<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name>About</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Soflumina Pro</source>
        <translation>Soflumina Pro</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>ホームページ</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>フィードバック</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
    <message>
        <source>Driver Info</source>
        <translation>ドライバー情報</translation>
    </message>
    <message>
        <source>Copyright © 2025 Soflumina. All rights reserved.
Made for long hours at the screen: easy on the eyes, day and night.</source>
        <translation>Copyright © 2025 Soflumina. All rights reserved.
長時間の画面作業のために。昼も夜も目にやさしく。</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
</context>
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
    <message>
        <source>%1 (not active)</source>
        <extracomment>A hotkey that does not work: another program holds it, or the keyboard lacks its key.</extracomment>
        <translation>%1（無効）</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>暖かい</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>涼しい</translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation>暗く</translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation>明るく</translation>
    </message>
    <message>
        <source>Day &amp; Night Schedule</source>
        <translation>昼夜スケジュール</translation>
    </message>
    <message>
        <source>Automatically switches based on time.</source>
        <translation>時刻に合わせて自動で切り替えます。</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>昼</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>夜</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>ヘルス</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>ゲーム</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>映画</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>オフィス</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>読書</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Temporarily disables adjustments to show your original screen.</source>
        <translation>調整を一時的に止め、元の画面を表示します。</translation>
    </message>
    <message>
        <source>Provides soft, warm colors for long sessions and sensitive eyes.</source>
        <translation>長時間の作業や敏感な目にやさしい、柔らかく暖かい色合いです。</translation>
    </message>
    <message>
        <source>Keeps game visuals clear while reducing screen glare.</source>
        <translation>ゲーム画面を鮮明に保ちながら、画面のまぶしさを抑えます。</translation>
    </message>
    <message>
        <source>Keeps videos natural and comfortable in dim light.</source>
        <translation>薄暗い場所でも動画を自然で見やすく保ちます。</translation>
    </message>
    <message>
        <source>Balances colors for everyday work, reading, and meetings.</source>
        <translation>日常の作業、読書、会議に合わせて色のバランスを整えます。</translation>
    </message>
    <message>
        <source>Enhances contrast for precise editing, design, and detail work.</source>
        <translation>精密な編集、デザイン、細部の作業のためにコントラストを高めます。</translation>
    </message>
    <message>
        <source>Simulates paper-like colors for more comfortable reading.</source>
        <translation>紙のような色合いを再現し、読書をより快適にします。</translation>
    </message>
    <message>
        <source>Allows personalized brightness and color settings for any workflow.</source>
        <translation>どんな作業にも合わせて、明るさと色を自由に設定できます。</translation>
    </message>
    <message>
        <source>Preview mode</source>
        <translation>プレビューモード</translation>
    </message>
    <message>
        <source>All Monitors</source>
        <translation>すべてのモニター</translation>
    </message>
    <message>
        <source>Unknown monitor</source>
        <translation>不明なモニター</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>Feedback</source>
        <translation>フィードバック</translation>
    </message>
    <message>
        <source>Enter your questions or comments in the field below</source>
        <translation>ご質問やご意見を下の欄に入力してください</translation>
    </message>
    <message>
        <source>Please leave your email address</source>
        <translation>メールアドレスをご記入ください</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Please enter your feedback</source>
        <translation>フィードバックを入力してください</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>有効なメールアドレスを入力してください</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>送信中...</translation>
    </message>
    <message>
        <source>Thank you for your feedback! We will process it as soon as possible.</source>
        <translation>フィードバックありがとうございます！できるだけ早く対応いたします。</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please try again later.</source>
        <translation>フィードバックを送信できませんでした。後でもう一度お試しください。</translation>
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
        <translation>読書集中</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>スポットライト集中</translation>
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
    <name>LockScreenWindow</name>
    <message>
        <source>Time to relax your eyes</source>
        <translation>目を休める時間です</translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation>6 メートルほど先を眺めましょう</translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation>長押しでスキップ</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>画面をロック</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>押し続けてください</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>休憩</translation>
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
    <name>MonitorIdentifyOverlay</name>
    <message>
        <source>Monitor Identify</source>
        <translation>モニターの識別</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>タイマー</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>ディスプレイ</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>ホットキー</translation>
    </message>
</context>
<context>
    <name>OptionsDisplay</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Enable smooth transition</source>
        <translation>スムーズな切り替えを有効にする</translation>
    </message>
    <message>
        <source>Enable the advanced colour API</source>
        <translation>高度なカラー API を有効にする</translation>
    </message>
    <message>
        <source>Enable software mouse cursor</source>
        <translation>ソフトウェアマウスカーソルを有効にする</translation>
    </message>
    <message>
        <source>Use wider color temperature range (0K - 10000K)</source>
        <translation>より広い色温度範囲を使う (0K - 10000K)</translation>
    </message>
    <message>
        <source>Use wider brightness range (0 - 100)</source>
        <translation>より広い明るさ範囲を使う (0 - 100)</translation>
    </message>
    <message>
        <source>Keep window background green</source>
        <translation>ウィンドウの背景を緑のままにする</translation>
    </message>
</context>
<context>
    <name>OptionsGeneral</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>アップデートを自動的に確認</translation>
    </message>
    <message>
        <source>Start Soflumina at system startup</source>
        <translation>システム起動時に Soflumina を開始</translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation>トレイアイコンを表示</translation>
    </message>
    <message>
        <source>Do not disturb in full screen</source>
        <translation>フルスクリーン時は通知しない</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Show menu bar icon</source>
        <translation>メニューバーにアイコンを表示</translation>
    </message>
    <message>
        <source>Language Switch Failed</source>
        <translation>言語を切り替えられませんでした</translation>
    </message>
    <message>
        <source>Unable to load the selected language.</source>
        <translation>選択した言語を読み込めませんでした。</translation>
    </message>
    <message>
        <source>Start at login could not be turned on.</source>
        <translation>ログイン時の起動をオンにできませんでした。</translation>
    </message>
    <message>
        <source>Start at login could not be turned off.</source>
        <translation>ログイン時の起動をオフにできませんでした。</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>ログイン時に起動</translation>
    </message>
</context>
<context>
    <name>OptionsHotkey</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Increase brightness</source>
        <translation>明るさを上げる</translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation>明るさを下げる</translation>
    </message>
    <message>
        <source>Increase color temperature</source>
        <translation>色温度を上げる</translation>
    </message>
    <message>
        <source>Decrease color temperature</source>
        <translation>色温度を下げる</translation>
    </message>
    <message>
        <source>Disable/enable color temperature</source>
        <translation>色温度を無効/有効にする</translation>
    </message>
    <message>
        <source>Disable/enable reading mode</source>
        <translation>読書モードを無効/有効にする</translation>
    </message>
    <message>
        <source>Disable/enable editing mode</source>
        <translation>編集モードを無効/有効にする</translation>
    </message>
</context>
<context>
    <name>OptionsRule</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Disabled when using full-screen software</source>
        <translation>全画面ソフトウェアの使用中は無効</translation>
    </message>
    <message>
        <source>Enable custom rules</source>
        <translation>カスタムルールを有効にする</translation>
    </message>
    <message>
        <source>(When the following program is displayed, the custom rule will be triggered.)</source>
        <translation>（次のプログラムが表示されると、カスタムルールが適用されます。）</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>ルール</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>モード</translation>
    </message>
    <message>
        <source>Enter process name (e.g. trae.exe)</source>
        <translation>プロセス名を入力（例: trae.exe）</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>ヘルス</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>ゲーム</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>映画</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>オフィス</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>読書</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
</context>
<context>
    <name>OptionsTimer</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Show desktop mini window</source>
        <translation>デスクトップにミニウィンドウを表示</translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation>ミニ進行バー</translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation>ミニウィンドウ</translation>
    </message>
    <message>
        <source>Mini window opacity</source>
        <translation>ミニウィンドウの不透明度</translation>
    </message>
    <message>
        <source>Notification mode</source>
        <translation>通知モード</translation>
    </message>
    <message>
        <source>Professional</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation>簡易 </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Notification position</source>
        <translation>通知の位置</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>中央上</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Break enforcement</source>
        <translation>休憩の強制</translation>
    </message>
    <message>
        <source>Flexible</source>
        <translation>柔軟</translation>
    </message>
    <message>
        <source>Strict</source>
        <translation>厳格</translation>
    </message>
    <message>
        <source>Break screen background</source>
        <translation>休憩画面の背景</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>グラデーション</translation>
    </message>
    <message>
        <source>Custom Image</source>
        <translation>カスタム画像</translation>
    </message>
    <message>
        <source>Display system time in 24-Hour format on break screen</source>
        <translation>休憩画面の時刻を 24 時間表示にする</translation>
    </message>
    <message>
        <source>Break screen opacity</source>
        <translation>休憩画面の不透明度</translation>
    </message>
    <message>
        <source>Break screen fade In/out</source>
        <translation>休憩画面のフェードイン/アウト</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>遅い</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>速い</translation>
    </message>
    <message>
        <source>Very Fast</source>
        <translation>とても速い</translation>
    </message>
    <message>
        <source>Lock the system when the break ends</source>
        <translation>休憩の終了時にシステムをロック</translation>
    </message>
    <message>
        <source>Lock the system at the end of the short break</source>
        <translation>短い休憩の終了時にシステムをロック</translation>
    </message>
    <message>
        <source>Maximum snoozes per break:</source>
        <translation>休憩ごとのスヌーズ上限:</translation>
    </message>
    <message>
        <source>Pause timer on inactivity (min):</source>
        <translation>操作がないときタイマーを一時停止 (分):</translation>
    </message>
    <message>
        <source>Reset timer on inactivity (min):</source>
        <translation>操作がないときタイマーをリセット (分):</translation>
    </message>
    <message>
        <source>Restart the timer after unlocking the system</source>
        <translation>システムのロック解除後にタイマーを再開</translation>
    </message>
    <message>
        <source>Sound pair</source>
        <translation>サウンドの組み合わせ</translation>
    </message>
    <message>
        <source>Play on break start</source>
        <translation>休憩の開始時に再生</translation>
    </message>
    <message>
        <source>Play on break end</source>
        <translation>休憩の終了時に再生</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>クラシック</translation>
    </message>
    <message>
        <source>Bright chime</source>
        <translation>明るいチャイム</translation>
    </message>
    <message>
        <source>Soft bell</source>
        <translation>やわらかいベル</translation>
    </message>
    <message>
        <source>Focus ping</source>
        <translation>集中の合図</translation>
    </message>
    <message>
        <source>Warm notice</source>
        <translation>あたたかい通知</translation>
    </message>
    <message>
        <source>Show countdown text in menu bar</source>
        <translation>メニューバーにカウントダウンを表示</translation>
    </message>
    <message>
        <source>Select Wallpaper Folder</source>
        <translation>壁紙フォルダーを選択</translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
    <message>
        <source>Get ready to rest your eyes</source>
        <translation>まもなく目の休憩です</translation>
    </message>
    <message>
        <source>Start Break</source>
        <translation>休憩を開始</translation>
    </message>
    <message>
        <source>+2 min</source>
        <translation>+2 分</translation>
    </message>
    <message>
        <source>+5 min</source>
        <translation>+5 分</translation>
    </message>
    <message>
        <source>+10 min</source>
        <translation>+10 分</translation>
    </message>
    <message>
        <source>Break reminder</source>
        <translation>休憩のお知らせ</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>ヘルス</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>ゲーム</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>映画</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>オフィス</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>読書</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>ウィンドウを表示</translation>
    </message>
    <message>
        <source>Resume timer</source>
        <translation>タイマーを再開</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延期</translation>
    </message>
    <message>
        <source>Take a break now</source>
        <translation>今すぐ休憩</translation>
    </message>
    <message>
        <source>Restart timer</source>
        <translation>タイマーをリセット</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>読書集中</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>スポットライト集中</translation>
    </message>
    <message>
        <source>Display mode</source>
        <translation>表示モード</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>明るさ</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>色温度</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>フィードバック</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>アップデートを確認</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
</context>
<context>
    <name>RightContent</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>ディスプレイ</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>休憩</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>集中</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>About</source>
        <translation>情報</translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation>長押しでスキップ</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>押し続けてください</translation>
    </message>
</context>
<context>
    <name>SunriseSunset</name>
    <message>
        <source>Soflumina</source>
        <translation>Soflumina</translation>
    </message>
    <message>
        <source>Time based on location</source>
        <translation>位置情報に基づく時刻</translation>
    </message>
    <message>
        <source>Custom time</source>
        <translation>カスタム時刻</translation>
    </message>
    <message>
        <source>Sunrise time:</source>
        <translation>日の出の時刻：</translation>
    </message>
    <message>
        <source>Sunset time:</source>
        <translation>日の入りの時刻：</translation>
    </message>
    <message>
        <source>Smooth transition between day and night</source>
        <translation>昼と夜をなめらかに切り替え</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Adjust for daylight saving time automatically</source>
        <translation>夏時間に自動で合わせる</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>Timer</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Pomodoro Settings</source>
        <translation>ポモドーロ設定</translation>
    </message>
    <message>
        <source>Work and break timer</source>
        <translation>作業と休憩のタイマー</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>作業時間</translation>
    </message>
    <message>
        <source>Break time</source>
        <translation>休憩時間</translation>
    </message>
    <message>
        <source>Short break</source>
        <translation>短い休憩</translation>
    </message>
    <message>
        <source>Long break</source>
        <translation>長い休憩</translation>
    </message>
    <message>
        <source>Long break interval</source>
        <translation>長い休憩の間隔</translation>
    </message>
    <message>
        <source>Stop the break to change settings</source>
        <translation>設定を変更するにはタイマーを停止してください</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>cycles</source>
        <translation>回</translation>
    </message>
</context>
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>この項目は読み取り専用です</translation>
    </message>
</context>
</TS>
