<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR" sourcelanguage="en_US">
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Kısayol tuşuna basın</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Kısayolu temizle</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Okuma odağı</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Spot ışığı odağı</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>Etkin pencereye odaklanmanız için arka plandaki pencereleri karartır ve bulanıklaştırır.</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>Arka plan pencerelerini bulanıklaştır</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>Geçiş animasyonunu etkinleştir</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>Animasyon süresi</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>Yalnızca geçerli monitörü bulanıklaştır</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>Katman opaklığı</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Arka plan rengi</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Kısayol tuşu</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Renk</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>Ekranda okurken odaklanmanıza yardımcı olur. Makaleler, belgeler, tablolar ve hesap tabloları için idealdir.</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Saydamlık</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>Okuma alanı rengi</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>Okuma alanı yüksekliği</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Kısayol tuşu</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>Önizleme (çıkmak için Esc&apos;ye basın)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Renk</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>çıkmak için ESC&apos;ye basın</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>Türkçe</translation>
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
        <translation>Form</translation>
    </message>
    <message>
        <source>−</source>
        <translation>−</translation>
    </message>
    <message>
        <source>min</source>
        <translation>dk</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>Bu alan salt okunurdur</translation>
    </message>
</context>
</TS>
