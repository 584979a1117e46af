/*
 * Declares one writer per template; each takes the output path and writes the whole file.
 * make_templates maps file names to these functions and refuses to run unless every mapped name is
 * asked for. A new template therefore needs a declaration here, an entry in that map, and its name
 * in the build's list.
 */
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
void WriteSved(const std::string& file);
void WriteReal(const std::string& file);
void WriteReal2(const std::string& file);
void WriteDbal(const std::string& file);
void WriteOdan(const std::string& file);
void WriteRs(const std::string& file);
void WriteRo(const std::string& file);
// Registered in make_templates as "62.xlsx".
void WriteLedger62(const std::string& file);
void WriteZad(const std::string& file);
void WritePreds(const std::string& file);
// Registered in make_templates as "3.xlsx".
void WriteCourtApplication(const std::string& file);
void WriteKvit(const std::string& file);
void WriteOk(const std::string& file);
void WriteOl(const std::string& file);
void WriteSrok(const std::string& file);
void WriteSudob(const std::string& file);

}  // namespace tv::templates
