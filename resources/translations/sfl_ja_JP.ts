<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>ホットキーを押してください</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>ホットキーを消去</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>読書フォーカス</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>スポットライトフォーカス</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>背景のウィンドウを暗くぼかして、アクティブなウィンドウに集中できるようにします。</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>背景のウィンドウをぼかす</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>切り替えアニメーションを有効にする</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>アニメーションの長さ</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>現在のモニターのみぼかす</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>オーバーレイの不透明度</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>ホットキー</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ミリ秒</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>画面で読むときの集中を助けます。記事、文書、表、スプレッドシートに最適です。</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>読書エリアの色</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>読書エリアの高さ</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>ホットキー</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>プレビュー（Esc キーで終了）</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>ESC キーで終了</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>にほんご</translation>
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
        <translation>フォーム</translation>
    </message>
    <message>
        <source>−</source>
        <translation>−</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>この項目は読み取り専用です</translation>
    </message>
</context>
</TS>
