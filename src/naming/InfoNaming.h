#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "TemplatePlan.h"
#include "TemplateRequest.h"

struct Workspace;
struct TemplateRequest;

// "정보로 이름 짓기": reads what the rows' files hold, asks for a template in
// its dialog (with a preview), and writes the planned names. Rows lacking a
// field are flagged for the hint "정보 없음".
void OnNameFromInfo(Workspace& ws);

// The options the dialog's answers give, or a Korean message about them.
std::variant<TemplateOptions, QString> TemplateOptionsFrom(const TemplateRequest& request);
