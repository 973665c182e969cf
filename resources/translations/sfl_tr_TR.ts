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
    <name>FloatClockWindow</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>FloatProgressWindow</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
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
    <name>LockScreenWindow</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Time to relax your eyes</source>
        <translation>Gözlerinizi dinlendirme zamanı</translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation>6 metre uzaktaki bir şeye bakın</translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation>Atlamak için basılı tutun</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Ekranı kilitle</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Basılı tutmaya devam edin</translation>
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
    <name>OptionsDisplay</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Enable smooth transition</source>
        <translation>Yumuşak geçişi etkinleştir</translation>
    </message>
    <message>
        <source>Enable the advanced colour API</source>
        <translation>Gelişmiş renk API&apos;sini etkinleştir</translation>
    </message>
    <message>
        <source>Enable software mouse cursor</source>
        <translation>Yazılım fare imlecini etkinleştir</translation>
    </message>
    <message>
        <source>Use wider color temperature range (0K - 10000K)</source>
        <translation>Daha geniş renk sıcaklığı aralığı kullan (0K - 10000K)</translation>
    </message>
    <message>
        <source>Use wider brightness range (0 - 100)</source>
        <translation>Daha geniş parlaklık aralığı kullan (0 - 100)</translation>
    </message>
    <message>
        <source>Keep window background green</source>
        <translation>Pencere arka planını yeşil tut</translation>
    </message>
</context>
<context>
    <name>OptionsHotkey</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Increase brightness</source>
        <translation>Parlaklığı artır</translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation>Parlaklığı azalt</translation>
    </message>
    <message>
        <source>Increase color temperature</source>
        <translation>Renk sıcaklığını artır</translation>
    </message>
    <message>
        <source>Decrease color temperature</source>
        <translation>Renk sıcaklığını azalt</translation>
    </message>
    <message>
        <source>Disable/enable color temperature</source>
        <translation>Renk sıcaklığını kapat/aç</translation>
    </message>
    <message>
        <source>Disable/enable reading mode</source>
        <translation>Okuma modunu kapat/aç</translation>
    </message>
    <message>
        <source>Disable/enable editing mode</source>
        <translation>Düzenleme modunu kapat/aç</translation>
    </message>
</context>
<context>
    <name>OptionsRule</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Disabled when using full-screen software</source>
        <translation>Tam ekran yazılım kullanılırken devre dışı</translation>
    </message>
    <message>
        <source>Enable custom rules</source>
        <translation>Özel kuralları etkinleştir</translation>
    </message>
    <message>
        <source>(When the following program is displayed, the custom rule will be triggered.)</source>
        <translation>(Aşağıdaki program görüntülendiğinde özel kural devreye girer.)</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Kural</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mod</translation>
    </message>
    <message>
        <source>Enter process name (e.g. trae.exe)</source>
        <translation>İşlem adını girin (ör. trae.exe)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Duraklat</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Sağlık</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Oyun</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Ofis</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Düzenleme</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Okuma</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Özel</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ekle</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Get ready to rest your eyes</source>
        <translation>Gözlerinizi dinlendirmeye hazırlanın</translation>
    </message>
    <message>
        <source>Start Break</source>
        <translation>Molayı başlat</translation>
    </message>
    <message>
        <source>+2 min</source>
        <translation>+2 dk</translation>
    </message>
    <message>
        <source>+5 min</source>
        <translation>+5 dk</translation>
    </message>
    <message>
        <source>+10 min</source>
        <translation>+10 dk</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation>Duraklat</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Sağlık</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Oyun</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Ofis</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Düzenleme</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Okuma</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Özel</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>dakika</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>Pencereyi göster</translation>
    </message>
    <message>
        <source>Resume timer</source>
        <translation>Zamanlayıcıyı sürdür</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Ertele</translation>
    </message>
    <message>
        <source>Take a break now</source>
        <translation>Şimdi mola ver</translation>
    </message>
    <message>
        <source>Restart timer</source>
        <translation>Zamanlayıcıyı yeniden başlat</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Okuma Odağı</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Spot Odağı</translation>
    </message>
    <message>
        <source>Display mode</source>
        <translation>Ekran modu</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Parlaklık</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>Renk sıcaklığı</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Seçenekler</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Geri bildirim</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Güncellemeleri denetle</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Çıkış</translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation>Atlamak için basılı tutun</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Basılı tutmaya devam edin</translation>
    </message>
</context>
<context>
    <name>Timer</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Başlat</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Durdur</translation>
    </message>
    <message>
        <source>Pomodoro Settings</source>
        <translation>Pomodoro Ayarları</translation>
    </message>
    <message>
        <source>Work and break timer</source>
        <translation>Çalışma ve mola zamanlayıcısı</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Çalışma süresi</translation>
    </message>
    <message>
        <source>Break time</source>
        <translation>Mola süresi</translation>
    </message>
    <message>
        <source>Short break</source>
        <translation>Kısa mola</translation>
    </message>
    <message>
        <source>Long break</source>
        <translation>Uzun mola</translation>
    </message>
    <message>
        <source>Long break interval</source>
        <translation>Uzun mola aralığı</translation>
    </message>
    <message>
        <source>Stop the break to change settings</source>
        <translation>Ayarları değiştirmek için zamanlayıcıyı durdurun</translation>
    </message>
    <message>
        <source>s</source>
        <translation>sn</translation>
    </message>
    <message>
        <source>cycles</source>
        <translation>döngü</translation>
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
