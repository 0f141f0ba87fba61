# Fails when a source file of the core (Base/, ModuleFolders/, WexoExtraction/) includes a Qt
# header. Run by ctest with -DROOT=<source folder>.
file(GLOB_RECURSE core_files
    ${ROOT}/Base/*.h ${ROOT}/Base/*.cpp
    ${ROOT}/ModuleFolders/*.h ${ROOT}/ModuleFolders/*.cpp
    ${ROOT}/WexoExtraction/*.h ${ROOT}/WexoExtraction/*.cpp)
set(offenders "")
foreach(file IN LISTS core_files)
    file(STRINGS ${file} qt_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|Qt[A-Za-z]*/)")
    if(qt_includes)
        list(APPEND offenders "${file}: ${qt_includes}")
    endif()
endforeach()
if(offenders)
    list(JOIN offenders "\n" message)
    message(FATAL_ERROR "Qt headers included in the core:\n${message}")
endif()
list(LENGTH core_files count)
message(STATUS "${count} core files checked, none includes Qt")
