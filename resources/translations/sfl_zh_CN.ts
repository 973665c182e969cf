<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>简体中文</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Soflumina</source>
        <translation>Soflumina</translation>
    </message>
</context>
</TS>
