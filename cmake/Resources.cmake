# Resource/ is copied next to the executables on every build (cheap: only changed files are
# rewritten). A copy rather than a link keeps the settings a build writes out of the sources.
file(MAKE_DIRECTORY ${PROJECT_SOURCE_DIR}/Resource)
add_custom_target(lirane_resources ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Resource ${LIRANE_BIN_DIR}/Resource
    COMMENT "Placing Resource/ next to the executables")
