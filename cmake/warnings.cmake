# Warnings are errors everywhere in our own code.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)

# g++ 12 reports -Wrestrict inside std::string concatenation at -O3 where nothing overlaps
# (a known false positive of that release); it would make a plain Release build fail.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

if(BUGGY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
