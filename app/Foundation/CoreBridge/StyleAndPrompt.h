#pragma once

#include "Foundation/CoreBridge.h"

// Restyling and prompt wrappers: the instructions for the local model, the route of a restyling,
// and the cutting of a long text into groups and their joining.
namespace CoreBridge {

struct StyleRouteRecord {
  QString InstructionLanguage;
  bool IsDirect = false;
  bool operator==(const StyleRouteRecord&) const = default;
};

char* pelko_prompt_instruction();
char* pelko_style_route(const std::string& request);
char* pelko_style_instruction(const std::string& request);
char* pelko_style_groups(const std::string& request);
char* pelko_style_groups_join(const std::string& request);

QString PromptInstruction();
StyleRouteRecord StyleRoute(const QString& language);
QString StyleInstruction(const QString& language, const QString& tone, const QString& flavor);
QStringList StyleGroups(const QString& text, std::int32_t maxOutputTokens);
// A null element of `styled` is a group that processing gave nothing for.
QString StyleGroupsJoin(const QStringList& parts, const QStringList& styled);

}  // namespace CoreBridge
