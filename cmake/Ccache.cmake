# ccache with CCACHE_BASEDIR (set by the scripts) lets a fresh clone reuse earlier objects.
find_program(LIRANE_CCACHE ccache)
if(LIRANE_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${LIRANE_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${LIRANE_CCACHE})
endif()
