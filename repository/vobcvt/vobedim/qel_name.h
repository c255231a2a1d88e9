// The name record of a message-editor definition: its name, and the
// message name of a definition that is a message based on that format.
// Records order by name, ignoring case, and by message name only when both
// have one; the editor's built-in structures are such records.
#pragma once

#include <string>

struct VobQelName {
  VobQelName() = default;
  explicit VobQelName(std::string nameText) : name(std::move(nameText)) {}
  VobQelName(std::string nameText, std::string message)
      : name(std::move(nameText)), msgName(std::move(message)), m_isMsgBased(true) {}

  bool operator<(const VobQelName& other) const;
  // Exact: same bytes, same kind, same message name when message-based.
  bool operator==(const VobQelName& other) const;
  bool isSysName() const;
  // The escaped message name of a message-based record, else the escaped
  // name: the group definition's name.
  std::string formatName() const;
  // The identifier text of a reference: built-in structures live in the
  // editor's internal namespace, every other name is relative.
  std::string refIdText() const;
  // Raises the internal error for a record that is not message-based.
  const std::string& messageName() const;

  std::string name;
  std::string msgName;
  bool m_isMsgBased = false;
};

// "%", "*", "." and "/" as "$pc$", "$as$", "$dt$" and "$fs$".
std::string vobQelEscapeName(const std::string& name);
