# `make package` (cpack) builds a Debian package of what `cmake --install`
# puts in place: both programs, the desktop entry, the icons, the AppStream
# metainfo and the manual pages. The libraries it needs are found by
# dpkg-shlibdeps from the programs themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pexolar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pexolar developers")
set(CPACK_PACKAGE_CONTACT "The Pexolar developers <pexolar@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "straight lines on a plane, imaged on a spherical retina")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pexolar shows why straight lines can look curved: it projects every point of\n"
    "up to four families of lines on a plane onto the sphere of directions around\n"
    "the eye and draws the field of view. A window with a scroll bar for the\n"
    "elevation of the gaze, and pexolar-render for terminals and scripts.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The overlay's labels are measured for DejaVu Sans; another face may run wider.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # pexolar_1.0.0_amd64.deb
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
