# The typed entries of the messaging configuration over the entry model.
list(APPEND PYLLDCI_SOURCES
  typed_entries/audit.cpp
  typed_entries/bridge.cpp
  typed_entries/business_component.cpp
  typed_entries/business_element.cpp
  typed_entries/business_service.cpp
  typed_entries/client.cpp
  typed_entries/dictionary.cpp
  typed_entries/entry_factory.cpp
  typed_entries/error_profile.cpp
  typed_entries/gateway_configuration.cpp
  typed_entries/get_profile.cpp
  typed_entries/ldap_server.cpp
  typed_entries/location.cpp
  typed_entries/message_description.cpp
  typed_entries/message_partner.cpp
  typed_entries/node.cpp
  typed_entries/option_words.cpp
  typed_entries/profile_entry.cpp
  typed_entries/put_profile.cpp
  typed_entries/route_def.cpp
  typed_entries/startup.cpp
  typed_entries/subnet_utils.cpp
  typed_entries/typed_entry.cpp
  typed_entries/typed_entry_enums.cpp
  typed_entries/typed_entry_members.cpp
  typed_entries/typed_entry_values.cpp)
list(APPEND PYLLDCI_MODEL_TEST_SOURCES
  typed_entries/tests/typed_entry_behaviour_test.cpp
  typed_entries/tests/typed_entry_roundtrip_test.cpp)
