#pragma once
// Values put in a store file before a test, through QSettings: any type, any
// text, stored exactly under the name given; and the error an action raised.

#include <QSettings>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "error_of.h"

#include <string>

namespace mombaro::testing {

inline void plantValue(const QString& path, const std::string& name, const QVariant& value)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QString::fromStdString(name), value);
    settings.sync();
    ASSERT_EQ(settings.status(), QSettings::NoError) << name;
}

inline void plantText(const QString& path, const std::string& name, const std::string& text)
{
    plantValue(path, name, QString::fromStdString(text));
}

} // namespace mombaro::testing
