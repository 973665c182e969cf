<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>按下快捷键</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>清除快捷键</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>阅读聚焦</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>聚光聚焦</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>调暗并模糊背景窗口，让活动窗口保持焦点。</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>模糊背景窗口</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>启用过渡动画</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>动画时长</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>仅模糊当前显示器</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>遮罩不透明度</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>背景颜色</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>帮助您在屏幕阅读时保持专注。适合文章、文档、表格和电子表格。</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>阅读区域颜色</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>阅读区域高度</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>预览（按 Esc 退出）</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>按 ESC 退出</translation>
    </message>
</context>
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
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>−</source>
        <translation>−</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>此字段为只读</translation>
    </message>
</context>
</TS>
