# Runs lirane-cli from a folder other than its own and checks the banner, the working
# directory line, the usage text and the exit code of an unknown option.

# Runs lirane-cli with the arguments, requires exit status 0 and every expected text in what
# it printed.
function(expect_help)
    cmake_parse_arguments(HELP "" "" "ARGS;EXPECT" ${ARGN})
    execute_process(COMMAND ${CLI} ${HELP_ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${HELP_ARGS} exited with ${rc}: ${err}")
    endif()
    foreach(expected IN LISTS HELP_EXPECT)
        string(FIND "${out}" "${expected}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "missing \"${expected}\" in the output of ${HELP_ARGS}:\n${out}")
        endif()
    endforeach()
endfunction()

expect_help(ARGS --help
            EXPECT "██╗     ██╗██████╗" "[INFO] Current working directory is ${BIN_DIR}\n"
                   "Usage: lirane-cli")
execute_process(COMMAND ${CLI} --no-such-option RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 64)
    message(FATAL_ERROR "an unknown option should exit with 64, got ${rc}")
endif()
string(FIND "${out}" "Unknown command or option: --no-such-option" at)
if(at EQUAL -1)
    message(FATAL_ERROR "no clear message for an unknown option:\n${out}")
endif()

# Every command answers --help with its usage, and polish says its options apply to one run.
expect_help(ARGS polish --help
            EXPECT "Usage: lirane-cli polish" "--project DIR" "apply to this run only unless --save")
