# Installs the libraries, their headers, a CMake package (find_package(QxSkin))
# and a pkg-config file (qxskin.pc).
include(CMakePackageConfigHelpers)

# Listed users first, so a static link through pkg-config resolves in one pass.
set(QX_LAYERS qx_skin qx_foundation qx_vcl qx_win qx_gfx)

add_library(QxSkin INTERFACE)
target_link_libraries(QxSkin INTERFACE ${QX_LAYERS})
add_library(QxSkin::QxSkin ALIAS QxSkin)

install(TARGETS QxSkin ${QX_LAYERS} EXPORT QxSkinTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
foreach(dir platform/gfx platform/win platform/win/backends/headless platform/win/backends/x11 platform/vcl
    foundation resources controls/base controls/buttons controls/input controls/lists controls/bars
    controls/decoration forms popups design)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qxskin/${dir}
    FILES_MATCHING PATTERN "*.h")
endforeach()
install(EXPORT QxSkinTargets NAMESPACE QxSkin:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QxSkin)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QxSkinConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QxSkinConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QxSkin)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QxSkinConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QxSkinConfig.cmake ${PROJECT_BINARY_DIR}/QxSkinConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QxSkin)

string(JOIN " -l" QX_PC_LIBS ${QX_LAYERS})
configure_file(${PROJECT_SOURCE_DIR}/cmake/qxskin.pc.in ${PROJECT_BINARY_DIR}/qxskin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qxskin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
