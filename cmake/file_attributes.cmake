# The libraries through which a work file takes over the extended attributes
# and the ACL of the file it replaces (Debian: libacl1-dev, libattr1-dev).
# The main build and the fuzz build link the core against them.
find_path(ACL_INCLUDE_DIR acl/libacl.h REQUIRED)
find_path(ATTR_INCLUDE_DIR attr/libattr.h REQUIRED)
find_library(ACL_LIBRARY acl REQUIRED)
find_library(ATTR_LIBRARY attr REQUIRED)
add_library(file_attributes INTERFACE)
target_include_directories(file_attributes INTERFACE ${ACL_INCLUDE_DIR}
                           ${ATTR_INCLUDE_DIR})
target_link_libraries(file_attributes INTERFACE ${ACL_LIBRARY} ${ATTR_LIBRARY})
