# Compiler settings of the project's own targets (libraries, tests, examples).
# Linked privately: an application using the installed package does not
# inherit the project's warning flags.
add_library(orvo_options INTERFACE)
target_compile_options(orvo_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  # Results must not depend on the optimiser fusing multiplies and adds.
  -ffp-contract=off
  # Floating-point faults are reported through the IEEE flags (rtl::TFPGuard):
  # the optimiser must not compute a division or the like speculatively that the
  # code guards against. GCC keeps this by default (-ftrapping-math); clang
  # needs to be told.
  $<$<CXX_COMPILER_ID:Clang>:-ffp-exception-behavior=maytrap>)
if(ORVO_SANITIZE)
  target_compile_options(orvo_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(orvo_options INTERFACE -fsanitize=address,undefined)
endif()

# orvo_add_library(<name> <folder>...): a shared library of every .cpp in the folders.
# Headers are installed under the same relative folders.
function(orvo_add_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
    file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    # Headers ending in _detail.h or _nd.h are implementation headers and stay private.
    list(FILTER headers EXCLUDE REGEX "(_detail|_nd|_internal)\\.h$")
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvo/${folder})
  endforeach()
  add_library(${name} SHARED ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE orvo_options)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orvo>)
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  install(TARGETS ${name} EXPORT orvoTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
