# Settings of the browser build (em++), read by the top-level CMakeLists.txt.

# The packaged C++ library keeps coroutines under std::experimental: a small
# header gives them their standard names. Symmetric transfer between frame
# tasks needs WebAssembly tail calls.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/compat)
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

# nlohmann's JSON is header-only: use the system's copy through a folder that
# holds nothing else, so no other system header leaks into the build.
find_path(MATCH3_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/json-include)
file(CREATE_LINK ${MATCH3_JSON_HEADERS}/nlohmann ${PROJECT_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
add_library(match3_json INTERFACE)
target_include_directories(match3_json SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/json-include)
add_library(nlohmann_json::nlohmann_json ALIAS match3_json)
