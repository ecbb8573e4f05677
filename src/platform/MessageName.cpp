#include "MessageName.h"

#include "NativePath.h"

namespace {
MessageNameStyle g_style = nullptr;
}  // namespace

QString MessageName(const QString& name) {
    return g_style ? g_style(name) : DisplayPath(name);
}

void SetMessageNameStyle(MessageNameStyle style) {
    g_style = style;
}
