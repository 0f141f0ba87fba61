#pragma once

namespace lirane {

// Numbered events of the bus. The numbers are part of the program's contract with plugins
// and must not change; a number no longer used is not given to another event.
enum class Event : int {
    API_TEST_DONE = 100,
    API_TEST_START = 101,
    TASK_START = 210,
    TASK_UPDATE = 220,
    TASK_STOP = 230,
    TASK_STOP_DONE = 231,
    TASK_COMPLETED = 232,
    TASK_CONTINUE_CHECK = 240,
    TASK_MANUAL_EXPORT = 250,
    GLOSS_TASK_START = 700,
    GLOSS_TASK_DONE = 701,
    TABLE_TRANSLATE_START = 800,
    TABLE_POLISH_START = 810,
    TERM_EXTRACTION_START = 830,
    TERM_EXTRACTION_DONE = 831,
    TERM_TRANSLATE_SAVE_START = 832,
    TERM_TRANSLATE_SAVE_DONE = 833,
    TABLE_UPDATE = 898,
    APP_SHUT_DOWN = 99999,
};

// Values of the process-wide work status.
enum class Status : int {
    IDLE = 1000,
    TASKING = 1001,
    STOPING = 1002,
    TASKSTOPPED = 1003,
    API_TEST = 2000,
    GLOSS_TASK = 3000,
    TABLE_TASK = 4001,
};

} // namespace lirane
