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
# Only public headers are installed: the window system's internals, the blend
# kernels, the codecs' shared helpers, the object-text parser and the X11 back end
# stay in the tree, so no installed header brings in X11 or the region library.
set(QX_INTERNAL_HEADERS WindowSystem.h Compositor.h BlendKernels.h CodecCommon.h ObjectTextParser.h ColorDialogParts.h)
foreach(dir platform/gfx platform/win platform/win/backends/headless platform/vcl
    foundation resources controls/base controls/buttons controls/input controls/lists controls/bars
    controls/decoration forms popups design)
  set(excludes)
  foreach(h ${QX_INTERNAL_HEADERS})
    list(APPEND excludes PATTERN ${h} EXCLUDE)
  endforeach()
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${dir})
    continue()
  endif()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qxskin/${dir}
    FILES_MATCHING PATTERN "*.h" ${excludes} PATTERN "detail" EXCLUDE PATTERN "backends" EXCLUDE
    PATTERN "images" EXCLUDE)
endforeach()
install(EXPORT QxSkinTargets NAMESPACE QxSkin:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QxSkin)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QxSkinConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QxSkinConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QxSkin)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QxSkinConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QxSkinConfig.cmake ${PROJECT_BINARY_DIR}/QxSkinConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QxSkin)

string(JOIN " -l" QX_PC_LIBS ${QX_LAYERS})
set(QX_PC_REQUIRES "cairo pixman-1 freetype2 harfbuzz fontconfig libpng pugixml")
if(QX_X11)
  string(APPEND QX_PC_REQUIRES " x11 xext xrandr xcursor")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/qxskin.pc.in ${PROJECT_BINARY_DIR}/qxskin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qxskin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
