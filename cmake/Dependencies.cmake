# Every library comes from Debian packages that scripts/setup installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
# JSON read fast where much of it is read: answers, cache files, stored values.
find_package(simdjson REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)

if(LIRANE_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

if(LIRANE_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()

# Reading and writing source files: encoding detection, language
# identification, HTML fragments (ICU is found where it is used).
pkg_check_modules(UCHARDET REQUIRED IMPORTED_TARGET uchardet)
pkg_check_modules(FASTTEXT REQUIRED IMPORTED_TARGET fasttext)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
# ZIP containers: EPUB, DOCX and xlsx workbooks.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Entries are compressed ahead of writing, on every core, by libdeflate.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# The XML parts inside them (package documents, Word documents).
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
find_package(CURL 7.68 REQUIRED)
find_package(OpenSSL REQUIRED)

# The window: Qt 5 Widgets with SVG icons; Qt Test drives the widgets in the interface tests.
find_package(Qt5 5.15 REQUIRED COMPONENTS Widgets Svg)
if(LIRANE_BUILD_TESTS)
    find_package(Qt5 5.15 REQUIRED COMPONENTS Test)
endif()
