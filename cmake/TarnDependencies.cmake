# Every dependency is a system package; nothing is vendored.
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Network Sql Multimedia Widgets)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale libswresample)

find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
find_path(MBEDTLS_INCLUDE_DIR mbedtls/aes.h REQUIRED)
add_library(tarn_mbedcrypto INTERFACE)
target_link_libraries(tarn_mbedcrypto INTERFACE ${MBEDCRYPTO_LIBRARY})
target_include_directories(tarn_mbedcrypto SYSTEM INTERFACE ${MBEDTLS_INCLUDE_DIR})

if(TARN_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
