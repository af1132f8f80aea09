# `cmake --install`: the programs, the manual pages of man/, the example configuration
# and captures, and the licence; and the Debian package CPack builds from the same.
include(GNUInstallDirs)

install(TARGETS mailsift mailsift-scan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every man/NAME.N goes to section N.
file(GLOB manual_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.[1-9])
foreach(page IN LISTS manual_pages)
  string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section "${page}")
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Where Debian looks for a package's licence.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mailsift)
set(CPACK_PACKAGE_VENDOR "the MAILSIFT developers")
set(CPACK_PACKAGE_CONTACT "the MAILSIFT developers <mailsift@localhost>")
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libncursesw6, libtinfo6, libasound2")
endif()
include(CPack)
