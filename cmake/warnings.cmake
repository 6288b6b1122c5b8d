# Warnings are errors everywhere in our own code.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)

if(BUGGY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
