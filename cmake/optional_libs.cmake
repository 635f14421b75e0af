# Decoders behind the external-graphic image decoder (src/layout/image_decoder).
# stb_image is header-only (/usr/include/stb); the others are linked here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVO_WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
find_package(TIFF REQUIRED)
find_package(OpenEXR REQUIRED CONFIG)
target_link_libraries(korvo_core PUBLIC PkgConfig::KORVO_WEBP TIFF::TIFF OpenEXR::OpenEXRCore)
