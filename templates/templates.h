#pragma once
// One function per template, writing the template's file.

#include <string>

namespace tv::templates {

void WriteK2(const std::string& file);
void WriteS17(const std::string& file);
void WriteSdol(const std::string& file);
void WriteOtkl(const std::string& file);
void WriteK1(const std::string& file);
void WriteAkt(const std::string& file);
void WriteCo(const std::string& file);
void WriteCf(const std::string& file);
void WriteA0(const std::string& file);
void WriteZp(const std::string& file);
void WriteOk(const std::string& file);
void WriteOl(const std::string& file);
void WriteSrok(const std::string& file);
void WriteSudob(const std::string& file);

}  // namespace tv::templates
