# The layers of the system, each one static library over src/<layer>/.
#
# A layer's headers are reachable only through an include root of its own in
# the build folder, which holds a single link <layer> -> src/<layer>. A target
# sees the roots of itself and of the layers it links and no others, so an
# #include against the layering fails to build.

# The include root of layer `name`, (re)made at every configuration so that
# it follows the source folder.
function(korvo_include_root name out)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# korvo_layer(NAME [PUBLIC layers-and-libraries...] [PRIVATE ...]) defines
# korvo_NAME from every .cpp file under src/NAME.
function(korvo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  korvo_include_root(${name} root)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  add_library(korvo_${name} STATIC ${sources})
  target_include_directories(korvo_${name} PUBLIC ${root})
  target_link_libraries(korvo_${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()
