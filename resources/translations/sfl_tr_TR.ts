<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR" sourcelanguage="en_US">
<context>
    <name>About</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Soflumina Pro</source>
        <translation>Soflumina Pro</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Sürüm</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Web sitesi</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Geri bildirim</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Güncelle</translation>
    </message>
    <message>
        <source>Driver Info</source>
        <translation>Sürücü bilgisi</translation>
    </message>
    <message>
        <source>Copyright © 2025 Soflumina. All rights reserved.
Made for long hours at the screen: easy on the eyes, day and night.</source>
        <translation>Telif hakkı © 2025 Soflumina. Tüm hakları saklıdır.
Ekran başında uzun saatler için: gece gündüz gözleri yormaz.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Sürüm %1</translation>
    </message>
</context>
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
    <message>
        <source>%1 (not active)</source>
        <extracomment>A hotkey that does not work: another program holds it, or the keyboard lacks its key.</extracomment>
        <translation>%1 (etkin değil)</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Sıcak</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Soğuk</translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation>Daha loş</translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation>Daha parlak</translation>
    </message>
    <message>
        <source>Day &amp; Night Schedule</source>
        <translation>Gündüz ve Gece Planı</translation>
    </message>
    <message>
        <source>Automatically switches based on time.</source>
        <translation>Saate göre otomatik olarak geçiş yapar.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Gündüz</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>Gece</translation>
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
        <source>Temporarily disables adjustments to show your original screen.</source>
        <translation>Ayarlamaları geçici olarak kapatır ve ekranın özgün hâlini gösterir.</translation>
    </message>
    <message>
        <source>Provides soft, warm colors for long sessions and sensitive eyes.</source>
        <translation>Uzun oturumlar ve hassas gözler için yumuşak, sıcak renkler sunar.</translation>
    </message>
    <message>
        <source>Keeps game visuals clear while reducing screen glare.</source>
        <translation>Oyun görüntülerini net tutarken ekran parlamasını azaltır.</translation>
    </message>
    <message>
        <source>Keeps videos natural and comfortable in dim light.</source>
        <translation>Loş ışıkta videoları doğal ve rahat tutar.</translation>
    </message>
    <message>
        <source>Balances colors for everyday work, reading, and meetings.</source>
        <translation>Günlük iş, okuma ve toplantılar için renkleri dengeler.</translation>
    </message>
    <message>
        <source>Enhances contrast for precise editing, design, and detail work.</source>
        <translation>Hassas düzenleme, tasarım ve ayrıntılı çalışmalar için kontrastı artırır.</translation>
    </message>
    <message>
        <source>Simulates paper-like colors for more comfortable reading.</source>
        <translation>Daha rahat okuma için kâğıt benzeri renkleri taklit eder.</translation>
    </message>
    <message>
        <source>Allows personalized brightness and color settings for any workflow.</source>
        <translation>Her çalışma biçimi için kişisel parlaklık ve renk ayarlarına izin verir.</translation>
    </message>
    <message>
        <source>Preview mode</source>
        <translation>Önizleme modu</translation>
    </message>
    <message>
        <source>All Monitors</source>
        <translation>Tüm Monitörler</translation>
    </message>
    <message>
        <source>Unknown monitor</source>
        <translation>Bilinmeyen monitör</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>Feedback</source>
        <translation>Geri bildirim</translation>
    </message>
    <message>
        <source>Enter your questions or comments in the field below</source>
        <translation>Sorularınızı veya yorumlarınızı aşağıdaki alana yazın</translation>
    </message>
    <message>
        <source>Please leave your email address</source>
        <translation>Lütfen e-posta adresinizi bırakın</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Gönder</translation>
    </message>
    <message>
        <source>Please enter your feedback</source>
        <translation>Lütfen geri bildiriminizi yazın</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Lütfen geçerli bir e-posta adresi girin</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>Gönderiliyor...</translation>
    </message>
    <message>
        <source>Thank you for your feedback! We will process it as soon as possible.</source>
        <translation>Geri bildiriminiz için teşekkürler! En kısa sürede ilgileneceğiz.</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please try again later.</source>
        <translation>Geri bildiriminiz gönderilemedi. Lütfen daha sonra tekrar deneyin.</translation>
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
        <source>Time to relax your eyes</source>
        <translation>Gözlerinizi dinlendirme zamanı</translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation>6 metre uzaktaki bir şeye bakın</translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation>Tutarak atlayın</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Ekranı kilitle</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Bırakmayın</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Mola</translation>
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
        <translation>Monitör Tanımlama</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Genel</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Zamanlayıcı</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Ekran</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Kısayollar</translation>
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
    <name>OptionsGeneral</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Güncellemeleri otomatik denetle</translation>
    </message>
    <message>
        <source>Start Soflumina at system startup</source>
        <translation>Soflumina’yı sistem açılışında başlat</translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation>Sistem tepsisi simgesini göster</translation>
    </message>
    <message>
        <source>Do not disturb in full screen</source>
        <translation>Tam ekranda rahatsız etme</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>Show menu bar icon</source>
        <translation>Menü çubuğu simgesini göster</translation>
    </message>
    <message>
        <source>Language Switch Failed</source>
        <translation>Dil değiştirilemedi</translation>
    </message>
    <message>
        <source>Unable to load the selected language.</source>
        <translation>Seçilen dil yüklenemedi.</translation>
    </message>
    <message>
        <source>Start at login could not be turned on.</source>
        <translation>Oturum açılışında başlatma açılamadı.</translation>
    </message>
    <message>
        <source>Start at login could not be turned off.</source>
        <translation>Oturum açılışında başlatma kapatılamadı.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Oturum açılışında başlatma</translation>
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
    <name>OptionsTimer</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Show desktop mini window</source>
        <translation>Masaüstünde mini pencereyi göster</translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation>Mini ilerleme çubuğu</translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation>Mini pencere</translation>
    </message>
    <message>
        <source>Mini window opacity</source>
        <translation>Mini pencere opaklığı</translation>
    </message>
    <message>
        <source>Notification mode</source>
        <translation>Bildirim modu</translation>
    </message>
    <message>
        <source>Professional</source>
        <translation>Ayrıntılı</translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation>Sade </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Kapalı</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Önizleme</translation>
    </message>
    <message>
        <source>Notification position</source>
        <translation>Bildirim konumu</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Sol üst</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>Üst orta</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Sağ üst</translation>
    </message>
    <message>
        <source>Break enforcement</source>
        <translation>Mola zorunluluğu</translation>
    </message>
    <message>
        <source>Flexible</source>
        <translation>Esnek</translation>
    </message>
    <message>
        <source>Strict</source>
        <translation>Katı</translation>
    </message>
    <message>
        <source>Break screen background</source>
        <translation>Mola ekranı arka planı</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Gradyan</translation>
    </message>
    <message>
        <source>Custom Image</source>
        <translation>Özel görüntü</translation>
    </message>
    <message>
        <source>Display system time in 24-Hour format on break screen</source>
        <translation>Mola ekranında saati 24 saat biçiminde göster</translation>
    </message>
    <message>
        <source>Break screen opacity</source>
        <translation>Mola ekranı opaklığı</translation>
    </message>
    <message>
        <source>Break screen fade In/out</source>
        <translation>Mola ekranı geçiş efekti</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Yavaş</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Orta</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Hızlı</translation>
    </message>
    <message>
        <source>Very Fast</source>
        <translation>Çok hızlı</translation>
    </message>
    <message>
        <source>Lock the system when the break ends</source>
        <translation>Mola bitince sistemi kilitle</translation>
    </message>
    <message>
        <source>Lock the system at the end of the short break</source>
        <translation>Kısa mola bitince sistemi kilitle</translation>
    </message>
    <message>
        <source>Maximum snoozes per break:</source>
        <translation>Mola başına en fazla erteleme:</translation>
    </message>
    <message>
        <source>Pause timer on inactivity (min):</source>
        <translation>Hareketsizlikte zamanlayıcıyı duraklat (dk):</translation>
    </message>
    <message>
        <source>Reset timer on inactivity (min):</source>
        <translation>Hareketsizlikte zamanlayıcıyı sıfırla (dk):</translation>
    </message>
    <message>
        <source>Restart the timer after unlocking the system</source>
        <translation>Sistem kilidi açılınca zamanlayıcıyı yeniden başlat</translation>
    </message>
    <message>
        <source>Sound pair</source>
        <translation>Ses çifti</translation>
    </message>
    <message>
        <source>Play on break start</source>
        <translation>Mola başında çal</translation>
    </message>
    <message>
        <source>Play on break end</source>
        <translation>Mola sonunda çal</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klasik</translation>
    </message>
    <message>
        <source>Bright chime</source>
        <translation>Parlak çan</translation>
    </message>
    <message>
        <source>Soft bell</source>
        <translation>Yumuşak zil</translation>
    </message>
    <message>
        <source>Focus ping</source>
        <translation>Odak sinyali</translation>
    </message>
    <message>
        <source>Warm notice</source>
        <translation>Sıcak uyarı</translation>
    </message>
    <message>
        <source>Show countdown text in menu bar</source>
        <translation>Geri sayımı menü çubuğunda göster</translation>
    </message>
    <message>
        <source>Select Wallpaper Folder</source>
        <translation>Duvar kâğıdı klasörünü seç</translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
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
    <message>
        <source>Break reminder</source>
        <translation>Mola hatırlatıcısı</translation>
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
    <name>RightContent</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Ekran</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Mola</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Odak</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Seçenekler</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Hakkında</translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation>Tutarak atlayın</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Bırakmayın</translation>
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
        <translation>Konuma göre saat</translation>
    </message>
    <message>
        <source>Custom time</source>
        <translation>Özel saat</translation>
    </message>
    <message>
        <source>Sunrise time:</source>
        <translation>Gün doğumu saati:</translation>
    </message>
    <message>
        <source>Sunset time:</source>
        <translation>Gün batımı saati:</translation>
    </message>
    <message>
        <source>Smooth transition between day and night</source>
        <translation>Gündüz ile gece arasında yumuşak geçiş</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Saat</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Önizleme</translation>
    </message>
    <message>
        <source>Adjust for daylight saving time automatically</source>
        <translation>Yaz saatine otomatik olarak uyarla</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Durdur</translation>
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
        <source>min</source>
        <translation>dk</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>Bu alan salt okunurdur</translation>
    </message>
</context>
</TS>
