<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>About</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Soflumina Pro</source>
        <translation>Soflumina Pro</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versie</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Bijwerken</translation>
    </message>
    <message>
        <source>Driver Info</source>
        <translation>Stuurprogramma-info</translation>
    </message>
    <message>
        <source>Copyright © 2025 Soflumina. All rights reserved.
Made for long hours at the screen: easy on the eyes, day and night.</source>
        <translation>Copyright © 2025 Soflumina. Alle rechten voorbehouden.
Gemaakt voor lange uren achter het scherm: rustig voor de ogen, dag en nacht.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versie %1</translation>
    </message>
</context>
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Druk op de sneltoets</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Sneltoets wissen</translation>
    </message>
    <message>
        <source>%1 (not active)</source>
        <extracomment>A hotkey that does not work: another program holds it, or the keyboard lacks its key.</extracomment>
        <translation>%1 (niet actief)</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Warm</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Koel</translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation>Donkerder</translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation>Helderder</translation>
    </message>
    <message>
        <source>Day &amp; Night Schedule</source>
        <translation>Dag- en nachtschema</translation>
    </message>
    <message>
        <source>Automatically switches based on time.</source>
        <translation>Schakelt automatisch om op basis van de tijd.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Dag</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>Nacht</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pauze</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Gezondheid</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Kantoor</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Bewerken</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lezen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Aangepast</translation>
    </message>
    <message>
        <source>Temporarily disables adjustments to show your original screen.</source>
        <translation>Schakelt de aanpassingen tijdelijk uit en toont het oorspronkelijke scherm.</translation>
    </message>
    <message>
        <source>Provides soft, warm colors for long sessions and sensitive eyes.</source>
        <translation>Zachte, warme kleuren voor lange sessies en gevoelige ogen.</translation>
    </message>
    <message>
        <source>Keeps game visuals clear while reducing screen glare.</source>
        <translation>Houdt gamebeelden helder en vermindert schittering van het scherm.</translation>
    </message>
    <message>
        <source>Keeps videos natural and comfortable in dim light.</source>
        <translation>Houdt video’s natuurlijk en prettig bij gedempt licht.</translation>
    </message>
    <message>
        <source>Balances colors for everyday work, reading, and meetings.</source>
        <translation>Brengt kleuren in balans voor dagelijks werk, lezen en vergaderen.</translation>
    </message>
    <message>
        <source>Enhances contrast for precise editing, design, and detail work.</source>
        <translation>Versterkt het contrast voor nauwkeurig bewerken, ontwerpen en detailwerk.</translation>
    </message>
    <message>
        <source>Simulates paper-like colors for more comfortable reading.</source>
        <translation>Bootst papierachtige kleuren na voor prettiger lezen.</translation>
    </message>
    <message>
        <source>Allows personalized brightness and color settings for any workflow.</source>
        <translation>Maakt eigen instellingen voor helderheid en kleur mogelijk voor elke werkwijze.</translation>
    </message>
    <message>
        <source>Preview mode</source>
        <translation>Voorbeeldmodus</translation>
    </message>
    <message>
        <source>All Monitors</source>
        <translation>Alle monitoren</translation>
    </message>
    <message>
        <source>Unknown monitor</source>
        <translation>Onbekende monitor</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Enter your questions or comments in the field below</source>
        <translation>Typ je vragen of opmerkingen in het veld hieronder</translation>
    </message>
    <message>
        <source>Please leave your email address</source>
        <translation>Laat je e-mailadres achter</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Versturen</translation>
    </message>
    <message>
        <source>Please enter your feedback</source>
        <translation>Typ je feedback</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Voer een geldig e-mailadres in</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>Bezig met versturen...</translation>
    </message>
    <message>
        <source>Thank you for your feedback! We will process it as soon as possible.</source>
        <translation>Bedankt voor je feedback! We behandelen die zo snel mogelijk.</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please try again later.</source>
        <translation>Je feedback kon niet worden verzonden. Probeer het later opnieuw.</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Leesfocus</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Spotlightfocus</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>Dimt en vervaagt vensters op de achtergrond, zodat het actieve venster de aandacht houdt.</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>Achtergrondvensters vervagen</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>Overgangsanimatie inschakelen</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>Animatieduur</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>Alleen huidige monitor vervagen</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>Dekking van de laag</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Achtergrondkleur</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Sneltoets</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Kleur</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>Helpt u geconcentreerd te blijven bij het lezen op het scherm. Ideaal voor artikelen, documenten, tabellen en spreadsheets.</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparantie</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>Kleur van het leesgebied</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>Hoogte van het leesgebied</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Sneltoets</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>Voorbeeld (druk op Esc om te stoppen)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Kleur</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>druk op ESC om te stoppen</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>Nederlands</translation>
    </message>
</context>
<context>
    <name>LockScreenWindow</name>
    <message>
        <source>Time to relax your eyes</source>
        <translation>Tijd om je ogen te ontspannen</translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation>Kijk naar iets op 6 meter afstand</translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation>Houd vast: skip</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Vergrendelen</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Blijf vasthouden</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pauze</translation>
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
        <translation>Monitor identificeren</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Algemeen</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Beeldscherm</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Sneltoetsen</translation>
    </message>
</context>
<context>
    <name>OptionsDisplay</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Enable smooth transition</source>
        <translation>Vloeiende overgang inschakelen</translation>
    </message>
    <message>
        <source>Enable the advanced colour API</source>
        <translation>Geavanceerde kleur-API inschakelen</translation>
    </message>
    <message>
        <source>Enable software mouse cursor</source>
        <translation>Softwarematige muisaanwijzer inschakelen</translation>
    </message>
    <message>
        <source>Use wider color temperature range (0K - 10000K)</source>
        <translation>Groter kleurtemperatuurbereik gebruiken (0K - 10000K)</translation>
    </message>
    <message>
        <source>Use wider brightness range (0 - 100)</source>
        <translation>Groter helderheidsbereik gebruiken (0 - 100)</translation>
    </message>
    <message>
        <source>Keep window background green</source>
        <translation>Vensterachtergrond groen houden</translation>
    </message>
</context>
<context>
    <name>OptionsGeneral</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Automatisch naar updates zoeken</translation>
    </message>
    <message>
        <source>Start Soflumina at system startup</source>
        <translation>Soflumina starten bij het opstarten van het systeem</translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation>Pictogram in systeemvak tonen</translation>
    </message>
    <message>
        <source>Do not disturb in full screen</source>
        <translation>Niet storen bij volledig scherm</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>Show menu bar icon</source>
        <translation>Pictogram in menubalk tonen</translation>
    </message>
    <message>
        <source>Language Switch Failed</source>
        <translation>Taal wijzigen mislukt</translation>
    </message>
    <message>
        <source>Unable to load the selected language.</source>
        <translation>De gekozen taal kan niet worden geladen.</translation>
    </message>
    <message>
        <source>Start at login could not be turned on.</source>
        <translation>Starten bij aanmelden kon niet worden ingeschakeld.</translation>
    </message>
    <message>
        <source>Start at login could not be turned off.</source>
        <translation>Starten bij aanmelden kon niet worden uitgeschakeld.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Starten bij aanmelden</translation>
    </message>
</context>
<context>
    <name>OptionsHotkey</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Increase brightness</source>
        <translation>Helderheid verhogen</translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation>Helderheid verlagen</translation>
    </message>
    <message>
        <source>Increase color temperature</source>
        <translation>Kleurtemperatuur verhogen</translation>
    </message>
    <message>
        <source>Decrease color temperature</source>
        <translation>Kleurtemperatuur verlagen</translation>
    </message>
    <message>
        <source>Disable/enable color temperature</source>
        <translation>Kleurtemperatuur uit-/inschakelen</translation>
    </message>
    <message>
        <source>Disable/enable reading mode</source>
        <translation>Leesmodus uit-/inschakelen</translation>
    </message>
    <message>
        <source>Disable/enable editing mode</source>
        <translation>Bewerkingsmodus uit-/inschakelen</translation>
    </message>
</context>
<context>
    <name>OptionsRule</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Disabled when using full-screen software</source>
        <translation>Uitgeschakeld bij programma&apos;s op volledig scherm</translation>
    </message>
    <message>
        <source>Enable custom rules</source>
        <translation>Eigen regels inschakelen</translation>
    </message>
    <message>
        <source>(When the following program is displayed, the custom rule will be triggered.)</source>
        <translation>(Wanneer een van de volgende programma&apos;s wordt weergegeven, treedt de eigen regel in werking.)</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Enter process name (e.g. trae.exe)</source>
        <translation>Voer de procesnaam in (bijv. trae.exe)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pauze</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Gezondheid</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Kantoor</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Bewerken</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lezen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Aangepast</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Toevoegen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
</context>
<context>
    <name>OptionsTimer</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Show desktop mini window</source>
        <translation>Minivenster op het bureaublad tonen</translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation>Mini-voortgangsbalk</translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation>Minivenster</translation>
    </message>
    <message>
        <source>Mini window opacity</source>
        <translation>Dekking van het minivenster</translation>
    </message>
    <message>
        <source>Notification mode</source>
        <translation>Meldingsmodus</translation>
    </message>
    <message>
        <source>Professional</source>
        <translation>Uitgebreid</translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation>Eenvoudig </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Uit</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Voorbeeld</translation>
    </message>
    <message>
        <source>Notification position</source>
        <translation>Positie van de melding</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Linksboven</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>Midden boven</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Rechtsboven</translation>
    </message>
    <message>
        <source>Break enforcement</source>
        <translation>Pauzes afdwingen</translation>
    </message>
    <message>
        <source>Flexible</source>
        <translation>Flexibel</translation>
    </message>
    <message>
        <source>Strict</source>
        <translation>Strikt</translation>
    </message>
    <message>
        <source>Break screen background</source>
        <translation>Achtergrond van het pauzescherm</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Verloop</translation>
    </message>
    <message>
        <source>Custom Image</source>
        <translation>Eigen afbeelding</translation>
    </message>
    <message>
        <source>Display system time in 24-Hour format on break screen</source>
        <translation>Tijd in 24-uursnotatie tonen op het pauzescherm</translation>
    </message>
    <message>
        <source>Break screen opacity</source>
        <translation>Dekking van het pauzescherm</translation>
    </message>
    <message>
        <source>Break screen fade In/out</source>
        <translation>Pauzescherm in- en uitfaden</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langzaam</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Gemiddeld</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Snel</translation>
    </message>
    <message>
        <source>Very Fast</source>
        <translation>Zeer snel</translation>
    </message>
    <message>
        <source>Lock the system when the break ends</source>
        <translation>Systeem vergrendelen als de pauze eindigt</translation>
    </message>
    <message>
        <source>Lock the system at the end of the short break</source>
        <translation>Systeem vergrendelen aan het einde van de korte pauze</translation>
    </message>
    <message>
        <source>Maximum snoozes per break:</source>
        <translation>Maximaal aantal keer uitstellen per pauze:</translation>
    </message>
    <message>
        <source>Pause timer on inactivity (min):</source>
        <translation>Timer pauzeren bij inactiviteit (min):</translation>
    </message>
    <message>
        <source>Reset timer on inactivity (min):</source>
        <translation>Timer herstarten bij inactiviteit (min):</translation>
    </message>
    <message>
        <source>Restart the timer after unlocking the system</source>
        <translation>Timer herstarten na het ontgrendelen van het systeem</translation>
    </message>
    <message>
        <source>Sound pair</source>
        <translation>Geluidenpaar</translation>
    </message>
    <message>
        <source>Play on break start</source>
        <translation>Afspelen bij begin van de pauze</translation>
    </message>
    <message>
        <source>Play on break end</source>
        <translation>Afspelen aan het einde van de pauze</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassiek</translation>
    </message>
    <message>
        <source>Bright chime</source>
        <translation>Helder klokje</translation>
    </message>
    <message>
        <source>Soft bell</source>
        <translation>Zachte bel</translation>
    </message>
    <message>
        <source>Focus ping</source>
        <translation>Focustoon</translation>
    </message>
    <message>
        <source>Warm notice</source>
        <translation>Warme melding</translation>
    </message>
    <message>
        <source>Show countdown text in menu bar</source>
        <translation>Aftelling in de menubalk tonen</translation>
    </message>
    <message>
        <source>Select Wallpaper Folder</source>
        <translation>Map met achtergronden kiezen</translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
    <message>
        <source>Get ready to rest your eyes</source>
        <translation>Maak je klaar om je ogen rust te geven</translation>
    </message>
    <message>
        <source>Start Break</source>
        <translation>Pauze starten</translation>
    </message>
    <message>
        <source>+2 min</source>
        <translation>+2 min</translation>
    </message>
    <message>
        <source>+5 min</source>
        <translation>+5 min</translation>
    </message>
    <message>
        <source>+10 min</source>
        <translation>+10 min</translation>
    </message>
    <message>
        <source>Break reminder</source>
        <translation>Pauzeherinnering</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation>Pauze</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Gezondheid</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Kantoor</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Bewerken</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lezen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Aangepast</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minuten</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>Venster tonen</translation>
    </message>
    <message>
        <source>Resume timer</source>
        <translation>Timer hervatten</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Uitstellen</translation>
    </message>
    <message>
        <source>Take a break now</source>
        <translation>Nu pauze nemen</translation>
    </message>
    <message>
        <source>Restart timer</source>
        <translation>Timer herstarten</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Leesfocus</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Spotlightfocus</translation>
    </message>
    <message>
        <source>Display mode</source>
        <translation>Weergavemodus</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helderheid</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>Kleurtemperatuur</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opties</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Controleren op updates</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Afsluiten</translation>
    </message>
</context>
<context>
    <name>RightContent</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Beeldscherm</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pauze</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opties</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Over</translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation>Houd vast: skip</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Blijf vasthouden</translation>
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
        <translation>Tijd op basis van locatie</translation>
    </message>
    <message>
        <source>Custom time</source>
        <translation>Aangepaste tijd</translation>
    </message>
    <message>
        <source>Sunrise time:</source>
        <translation>Tijd van zonsopgang:</translation>
    </message>
    <message>
        <source>Sunset time:</source>
        <translation>Tijd van zonsondergang:</translation>
    </message>
    <message>
        <source>Smooth transition between day and night</source>
        <translation>Vloeiende overgang tussen dag en nacht</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Uur</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Voorbeeld</translation>
    </message>
    <message>
        <source>Adjust for daylight saving time automatically</source>
        <translation>Automatisch aanpassen aan zomertijd</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
</context>
<context>
    <name>Timer</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Pomodoro Settings</source>
        <translation>Pomodoro-instellingen</translation>
    </message>
    <message>
        <source>Work and break timer</source>
        <translation>Werk- en pauzetimer</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Werktijd</translation>
    </message>
    <message>
        <source>Break time</source>
        <translation>Pauzetijd</translation>
    </message>
    <message>
        <source>Short break</source>
        <translation>Korte pauze</translation>
    </message>
    <message>
        <source>Long break</source>
        <translation>Lange pauze</translation>
    </message>
    <message>
        <source>Long break interval</source>
        <translation>Interval lange pauze</translation>
    </message>
    <message>
        <source>Stop the break to change settings</source>
        <translation>Stop de timer om de instellingen te wijzigen</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>cycles</source>
        <translation>cycli</translation>
    </message>
</context>
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation>Formulier</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>Dit veld is alleen-lezen</translation>
    </message>
</context>
</TS>
