# SPDX-License-Identifier: MIT
# Compiles and links with Debian's build flags, as a Debian package build
# does: dpkg-buildflags gives the optimisation, fortify, stack protector,
# relro and bindnow flags. Its usual overrides (DEB_BUILD_OPTIONS,
# DEB_CXXFLAGS_APPEND, DEB_BUILD_MAINT_OPTIONS, ...) are read at configure
# time; without DEB_BUILD_MAINT_OPTIONS every hardening feature is asked for,
# which adds bindnow to the defaults.
#
# The flags come after the build type's own, so -O2 from dpkg-buildflags
# wins over -O3 of a Release build, as in a package built by debhelper.
find_program(VEXLOR_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(NOT VEXLOR_DPKG_BUILDFLAGS_PROGRAM)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
if(maint_options STREQUAL "")
  set(maint_options "hardening=+all")
endif()

function(vexlor_dpkg_flags name out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
                          "${VEXLOR_DPKG_BUILDFLAGS_PROGRAM}" --get ${name}
                  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

vexlor_dpkg_flags(CPPFLAGS cppflags)
vexlor_dpkg_flags(CFLAGS cflags)
vexlor_dpkg_flags(CXXFLAGS cxxflags)
vexlor_dpkg_flags(LDFLAGS ldflags)

foreach(flag ${cppflags})
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${flag}>")
endforeach()
foreach(flag ${cflags})
  add_compile_options("$<$<COMPILE_LANGUAGE:C>:${flag}>")
endforeach()
foreach(flag ${cxxflags})
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${flag}>")
endforeach()
add_link_options(${ldflags})
list(JOIN cppflags " " shown_cpp)
list(JOIN cxxflags " " shown_cxx)
list(JOIN ldflags " " shown_ld)
message(STATUS "Debian build flags: ${shown_cpp} ${shown_cxx}; linking with ${shown_ld}")
