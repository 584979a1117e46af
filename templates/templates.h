#pragma once
// One function per template, writing the template's file.

#include <string>

namespace tv::templates {

void WriteK2(const std::string& file);
void WriteS17(const std::string& file);
void WriteSdol(const std::string& file);
void WriteOtkl(const std::string& file);
void WriteZp(const std::string& file);

}  // namespace tv::templates
