# cmake -DKIND=web|contact -DVALUE=TEXT -P check_url.cmake: checks TEXT as the
# configuration checks that kind of link address (cmake/MombaroStrings.cmake),
# under the name of its setting; fails with the configuration's message.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/MombaroStrings.cmake)
if(KIND STREQUAL "web")
  set(MOMBARO_WEB_ADDRESS "${VALUE}")
  mombaro_check_url(MOMBARO_WEB_ADDRESS web)
else()
  set(MOMBARO_CONTACT_ADDRESS "${VALUE}")
  mombaro_check_url(MOMBARO_CONTACT_ADDRESS contact)
endif()
