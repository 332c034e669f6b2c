# Compiler settings shared by every target of the project.
add_library(qx_options INTERFACE)
target_compile_options(qx_options INTERFACE -Wall -Wextra
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wno-unused-parameter
  -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
# GCC 12 reports overlapping copies inside std::basic_string's own inlined code
# in optimised builds (char16_t concatenation and short assignments); the
# warning is wrong there, and nothing of ours could silence it locally.
target_compile_options(qx_options INTERFACE $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
if(QX_WERROR)
  target_compile_options(qx_options INTERFACE -Werror)
endif()
if(QX_SANITIZE)
  target_compile_options(qx_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qx_options INTERFACE -fsanitize=address,undefined)
endif()
if(QX_FUZZ)
  target_compile_options(qx_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(qx_options INTERFACE -fsanitize=address,undefined)
endif()

# qx_add_layer(<target> <folder...>): a static library of every .cpp in the folders.
function(qx_add_layer target)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A layer that has no code yet still links.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "namespace qx { void ${target}_empty() {} }\n")
    set(sources ${stub})
  endif()
  # Static by default; -DBUILD_SHARED_LIBS=ON builds shared libraries.
  add_library(${target} ${sources})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/qxskin>)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:qx_options>)
endfunction()
