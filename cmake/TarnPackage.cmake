# What `cmake --install` gives a host: libTarnClient with a versioned soname,
# the four platform libraries it links (each replaceable at link time by
# another implementation of its C header), the public headers, a CMake package
# (`find_package(TarnClient)`, target `Tarn::Client`) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TARN_PLATFORM_SHARED quendo Talvo praxen VeskCloudClientAPI)
set(TARN_INCLUDE_SUBDIR ${CMAKE_INSTALL_INCLUDEDIR}/TarnClient)
set(TARN_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TarnClient)

foreach(lib IN LISTS TARN_PLATFORM_SHARED)
  set_target_properties(${lib} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
endforeach()

install(TARGETS TarnClient EXPORT TarnClientTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ${TARN_PLATFORM_SHARED}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The public headers are the Tarn*.h of src/api; the rest of that folder is the
# library's own glue. The XML documents, the record-plan store and the classes
# of TARN_PUBLIC_CLASS_HEADERS (src/CMakeLists.txt) are classes that the host
# drives itself.
file(GLOB TARN_API_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/api/Tarn*.h)
file(GLOB TARN_XML_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/xml/*.h)
install(FILES ${TARN_API_HEADERS} ${TARN_XML_HEADERS} ${TARN_PUBLIC_CLASS_HEADERS}
        DESTINATION ${TARN_INCLUDE_SUBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/xml/detail/XmlWalk.h
        DESTINATION ${TARN_INCLUDE_SUBDIR}/detail)
install(FILES
          ${PROJECT_SOURCE_DIR}/platform/quendo/sdk/kostra.h
          ${PROJECT_SOURCE_DIR}/platform/quendo/OrbelParser.h
          ${PROJECT_SOURCE_DIR}/platform/stream/StreamFormat.h
          ${PROJECT_SOURCE_DIR}/platform/talvo/Talvo.h
          ${PROJECT_SOURCE_DIR}/platform/praxen/Praxen.h
          ${PROJECT_SOURCE_DIR}/platform/cloudclient/VeskCloudClientAPI.h
        DESTINATION ${TARN_INCLUDE_SUBDIR}/platform)

install(EXPORT TarnClientTargets NAMESPACE Tarn:: DESTINATION ${TARN_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/TarnClientConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TarnClientConfig.cmake INSTALL_DESTINATION ${TARN_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TarnClientConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TarnClientConfig.cmake
              ${PROJECT_BINARY_DIR}/TarnClientConfigVersion.cmake
        DESTINATION ${TARN_PACKAGE_DIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/package/tarnclient.pc.in
               ${PROJECT_BINARY_DIR}/tarnclient.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tarnclient.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
