#pragma once
// A translator filled in code, so a test can switch the language without compiled .qm files.

#include <QHash>
#include <QPair>
#include <QTranslator>

class MapTranslator : public QTranslator {
public:
    void add(const char* context, const char* source, const QString& translation)
    {
        m_map.insert(qMakePair(QByteArray(context), QByteArray(source)), translation);
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        return m_map.value(qMakePair(QByteArray(context), QByteArray(source)));
    }

private:
    QHash<QPair<QByteArray, QByteArray>, QString> m_map;
};
