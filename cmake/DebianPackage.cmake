# SPDX-License-Identifier: MIT
# The Debian package, made by `cpack -G DEB` from the installed tree. Its
# library dependencies come from the binary (dpkg-shlibdeps); what the program
# loads at run time without linking it (Qt plug-ins and translations, icon
# themes, fonts, MIME data) comes from scripts/deps-run.txt, the list the
# set-up installs, so that both say the same: what is listed above its
# "Recommends" line is a dependency, what is below it only recommended.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/deps-run.txt run_lines)
set(run_list run_depends)
set(run_depends)
set(run_recommends)
foreach(line IN LISTS run_lines)
    if(line MATCHES "^# Recommends")
        set(run_list run_recommends)
    elseif(line MATCHES "^[^# ]")
        list(APPEND ${run_list} ${line})
    endif()
endforeach()
list(JOIN run_depends ", " run_depends)
list(JOIN run_recommends ", " run_recommends)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME durovoz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The DURovoz team <durovoz@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${DUROVOZ_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${run_depends})
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${run_recommends})
# The synopsis is the project's description; CPack indents these lines.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "One window chooses the working directory, with its data files, and lists
the TAV suite's tools followed by the user's own applications as large
icons; double-click one to start it in the chosen working directory.
The interface speaks French, English, German and Dutch.")

# Debian wants the licence and a changelog under /usr/share/doc/durovoz, and
# lintian its overrides under /usr/share/lintian/overrides; they belong to the
# package, not to an install into a home directory, so they are
# added to the package's tree only.
execute_process(COMMAND date -R -u -d ${DUROVOZ_RELEASE_DATE}
                OUTPUT_VARIABLE release_date_rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian-changelog.in debian/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian-copyright.in debian/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian-lintian-overrides.in debian/lintian-overrides @ONLY)
set(DUROVOZ_DEBIAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/DebianDocs.cmake.in DebianDocs.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/DebianDocs.cmake)

include(CPack)
