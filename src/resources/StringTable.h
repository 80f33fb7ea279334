#pragma once
// The program's string table: texts looked up by numeric id.

#include <string>

// Copies the text with this id into out; false (out untouched) when the table has none.
bool LoadResourceString(unsigned id, std::string& out);
