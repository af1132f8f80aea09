# `cmake --install`: the programs, the manual pages of man/, the example configuration
# and captures, and the licence; and the Debian package CPack builds from the same.
include(GNUInstallDirs)

install(TARGETS mailsift mailsift-scan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every man/NAME.N goes to section N, compressed as Debian wants them (gzip -9n: no
# name or time inside, so the same page gives the same bytes).
find_program(GZIP_PROGRAM gzip REQUIRED)
file(GLOB manual_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.[1-9])
set(compressed_pages)
foreach(page IN LISTS manual_pages)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section "${name}")
  set(compressed ${PROJECT_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                     COMMAND ${GZIP_PROGRAM} -9n -c ${page} > ${compressed}
                     DEPENDS ${page} VERBATIM)
  list(APPEND compressed_pages ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})

# The examples by name: a tour or a test run in examples/ may leave marked, added or
# bookmark files there, and those are no part of what is installed.
set(MAILSIFT_EXAMPLE_FILES
    MAILSIFT.DAT DEC14.MSG FILELIST.BBS GARDEN.TXT LINUXBOX.CAP NIGHTOWL.BBS SWAPMEET.CAP SYSOPS.MSG WELCOME.TXT)
list(TRANSFORM MAILSIFT_EXAMPLE_FILES PREPEND ${PROJECT_SOURCE_DIR}/examples/ OUTPUT_VARIABLE example_paths)
install(FILES ${example_paths} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
set(MAILSIFT_FORMAT_EXAMPLE_FILES
    MAILSIFT.DAT ORIGIN.MSG ORIGIN.fmt HEADERS.CAP HEADERS.fmt SEPARATOR.BBS SEPARATOR.fmt TELNET.LOG TELNET.fmt)
list(TRANSFORM MAILSIFT_FORMAT_EXAMPLE_FILES PREPEND ${PROJECT_SOURCE_DIR}/examples/formats/ OUTPUT_VARIABLE format_paths)
install(FILES ${format_paths} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/formats)
set(MAILSIFT_LANGUAGE_EXAMPLE_FILES MAILSIFT.DAT GERMAN.MSG FRENCH.TXT RUSSIAN.866 CZECH.852)
list(TRANSFORM MAILSIFT_LANGUAGE_EXAMPLE_FILES PREPEND ${PROJECT_SOURCE_DIR}/examples/languages/
     OUTPUT_VARIABLE language_paths)
install(FILES ${language_paths} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/languages)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence once, where Debian looks for a package's licence.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mailsift)
set(CPACK_PACKAGE_VENDOR "the MAILSIFT developers")
# The maintainer as Debian's tools take it: DEBFULLNAME and DEBEMAIL when set, else the
# setting MAILSIFT_MAINTAINER (cmake -DMAILSIFT_MAINTAINER="Name <address>").
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(maintainer_default "$ENV{DEBEMAIL}")
  endif()
else()
  set(maintainer_default "MAILSIFT developers <maintainers@mailsift.invalid>")
endif()
set(MAILSIFT_MAINTAINER "${maintainer_default}" CACHE STRING "The Debian package's maintainer: Name <address>")
set(CPACK_PACKAGE_CONTACT "${MAILSIFT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen reader for bulletin-board message captures")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "MAILSIFT splits plain-text captures of bulletin-board message bases into messages by\n"
    "the markers of their format, shows every message or only those holding a search\n"
    "word, and highlights and counts each hit. mailsift-scan runs the same pass for\n"
    "scripts and pipelines.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# Printing goes through lp.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
# The libraries' packages from the programs themselves when dpkg-shlibdeps is there
# (dpkg-dev); otherwise the ones they link on Debian 12.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libncursesw6, libtinfo6, libasound2, libunistring2, zlib1g, libbz2-1.0, liblzma5, libzstd1")
endif()
include(CPack)
