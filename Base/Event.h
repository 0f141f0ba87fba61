#pragma once

namespace lirane {

// Numbered events of the bus. The numbers are part of the program's contract with plugins
// and must not change.
enum class Event : int {
    API_TEST_DONE = 100,
    API_TEST_START = 101,
    TASK_START = 210,
    TASK_UPDATE = 220,
    TASK_STOP = 230,
    TASK_STOP_DONE = 231,
    TASK_COMPLETED = 232,
    TASK_CONTINUE_CHECK = 240,
    TASK_CONTINUE_CHECK_DONE = 241, // reserved
    TASK_MANUAL_EXPORT = 250,
    CACHE_FILE_AUTO_SAVE = 300,       // reserved
    APP_UPDATE_CHECK = 600,           // reserved
    APP_UPDATE_CHECK_DONE = 610,      // reserved
    APP_UPDATE_DOWNLOAD = 620,        // reserved
    APP_UPDATE_DOWNLOAD_UPDATE = 630, // reserved
    GLOSS_TASK_START = 700,
    GLOSS_TASK_DONE = 701,
    TABLE_TRANSLATE_START = 800,
    TABLE_TRANSLATE_DONE = 801, // reserved
    TABLE_POLISH_START = 810,
    TABLE_POLISH_DONE = 811, // reserved
    TERM_EXTRACTION_START = 830,
    TERM_EXTRACTION_DONE = 831,
    TERM_TRANSLATE_SAVE_START = 832,
    TERM_TRANSLATE_SAVE_DONE = 833,
    TRANSLATION_CHECK_START = 840, // reserved
    TABLE_UPDATE = 898,
    TABLE_FORMAT = 899, // reserved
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
