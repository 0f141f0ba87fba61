# lirane_add_module(<name> SOURCES <files...> [DEPS <targets...>] [PUBLIC_DEPS <targets...>])
# One static library per folder of the core. DEPS are linked publicly because the module
# headers expose the types of the modules they build on.
function(lirane_add_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC lirane_common ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    set_property(GLOBAL APPEND PROPERTY LIRANE_MODULES ${name})
endfunction()

# Adds every direct sub-folder of `folder` that has a CMakeLists.txt, in name order, so a new
# module, test suite or benchmark needs no edit outside its own folder.
function(lirane_add_subfolders folder)
    file(GLOB entries LIST_DIRECTORIES true ${folder}/*)
    list(SORT entries)
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
            add_subdirectory(${entry})
        endif()
    endforeach()
endfunction()

# lirane_add_test(<name> SOURCES <files...> DEPS <targets...>)
# One GoogleTest executable per module; the working directory is the bin folder so
# Resource/ resolves the same way it does for the program.
# Remembers the sources of a test suite, so that tests/ can tell a test file no suite lists.
function(lirane_note_test_sources)
    foreach(source IN LISTS ARGN)
        get_filename_component(path ${source} ABSOLUTE)
        set_property(GLOBAL APPEND PROPERTY LIRANE_TEST_SOURCES ${path})
    endforeach()
endfunction()

function(lirane_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    lirane_note_test_sources(${ARG_SOURCES})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE lirane_common lirane_test_support ${ARG_DEPS}
        GTest::gtest GTest::gtest_main GTest::gmock)
    add_dependencies(${name} lirane_resources)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${LIRANE_BIN_DIR}
        DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# lirane_add_ui_module(<name> SOURCES <files...> [DEPS <targets...>])
# One static library per folder of the interface. Only these and the window executable link
# Qt; they stay out of LIRANE_MODULES so the headless front end never pulls Qt in.
function(lirane_add_ui_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC lirane_common Qt5::Widgets ${ARG_DEPS}
        PRIVATE ${ARG_PRIVATE_DEPS})
    # Qt's `emit` macro would clash with Base::emit; interface code writes Q_EMIT instead.
    target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
endfunction()

# lirane_add_ui_test(<name> SOURCES <files...> DEPS <targets...>)
# A GoogleTest executable for interface code: it runs inside a QApplication on the offscreen
# platform, and may use Qt Test's event simulation and QSignalSpy.
function(lirane_add_ui_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    lirane_note_test_sources(${ARG_SOURCES})
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE lirane_common lirane_test_support ${ARG_DEPS}
        Qt5::Widgets Qt5::Test GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
    add_dependencies(${name} lirane_resources)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${LIRANE_BIN_DIR}
        DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# lirane_add_format(<Name> SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# The library of one file format folder (ModuleFolders/Formats/<Name>/), lirane_format_<name>,
# built on the reader and writer frameworks.
function(lirane_add_format name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    string(TOLOWER ${name} lower)
    lirane_add_module(lirane_format_${lower}
        SOURCES ${ARG_SOURCES}
        DEPS lirane_file_reader lirane_file_outputer ${ARG_DEPS}
        PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
endfunction()
