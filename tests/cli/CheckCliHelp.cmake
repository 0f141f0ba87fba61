# Runs lirane-cli from a folder other than its own and checks the help, the version and the
# exit code of an unknown option: help and version go to standard output alone, with neither
# the banner nor a log line (standard error is no terminal here).

# Runs lirane-cli with the arguments, requires exit status 0, every expected text in its
# standard output, nothing on its standard error and no banner or log line anywhere.
function(expect_help)
    cmake_parse_arguments(HELP "" "" "ARGS;EXPECT" ${ARGN})
    execute_process(COMMAND ${CLI} ${HELP_ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${HELP_ARGS} exited with ${rc}: ${err}")
    endif()
    if(NOT err STREQUAL "")
        message(FATAL_ERROR "${HELP_ARGS} wrote to standard error:\n${err}")
    endif()
    foreach(expected IN LISTS HELP_EXPECT)
        string(FIND "${out}" "${expected}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "missing \"${expected}\" in the output of ${HELP_ARGS}:\n${out}")
        endif()
    endforeach()
    foreach(unwanted "██╗" "[INFO]")
        string(FIND "${out}" "${unwanted}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "\"${unwanted}\" in the output of ${HELP_ARGS}:\n${out}")
        endif()
    endforeach()
endfunction()

expect_help(ARGS --help
            EXPECT "Usage: lirane-cli" "--version" "LiraneOutput and PolishingOutput beside its input")
expect_help(ARGS --version EXPECT "Lirane")
execute_process(COMMAND ${CLI} --no-such-option RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 64)
    message(FATAL_ERROR "an unknown option should exit with 64, got ${rc}")
endif()
string(FIND "${err}" "Unknown command or option: --no-such-option" at)
if(at EQUAL -1)
    message(FATAL_ERROR "no clear message for an unknown option:\n${err}")
endif()

# Every command answers --help with its usage, --config FILE among its options; translate and
# polish say their options apply to one run and where the results go.
foreach(command ask export models read test-api)
    expect_help(ARGS ${command} --help EXPECT "Usage: lirane-cli ${command}" "[--config FILE]")
endforeach()
expect_help(ARGS polish --help
            EXPECT "Usage: lirane-cli polish" "--project DIR" "apply to this run only unless --save"
                   "PolishingOutput beside the input folder")
expect_help(ARGS translate --help
            EXPECT "[--source LANG] [--target LANG] [--threads N]" "LiraneOutput beside the input folder")
