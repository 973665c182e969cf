<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name>About</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Soflumina Pro</source>
        <translation>Soflumina Pro</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Sito web</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Driver Info</source>
        <translation>Info driver</translation>
    </message>
    <message>
        <source>Copyright © 2025 Soflumina. All rights reserved.
Made for long hours at the screen: easy on the eyes, day and night.</source>
        <translation>Copyright © 2025 Soflumina. Tutti i diritti riservati.
Pensato per le lunghe ore allo schermo: riposante per gli occhi, giorno e notte.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versione %1</translation>
    </message>
</context>
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Premi la scorciatoia</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Cancella scorciatoia</translation>
    </message>
    <message>
        <source>%1 (not active)</source>
        <extracomment>A hotkey that does not work: another program holds it, or the keyboard lacks its key.</extracomment>
        <translation>%1 (non attivo)</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Caldo</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Freddo</translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation>Più scuro</translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation>Più luminoso</translation>
    </message>
    <message>
        <source>Day &amp; Night Schedule</source>
        <translation>Programma giorno e notte</translation>
    </message>
    <message>
        <source>Automatically switches based on time.</source>
        <translation>Cambia automaticamente in base all’ora.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Giorno</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>Notte</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Salute</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Gioco</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Ufficio</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Editing</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lettura</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizzato</translation>
    </message>
    <message>
        <source>Temporarily disables adjustments to show your original screen.</source>
        <translation>Disattiva temporaneamente le regolazioni per mostrare lo schermo originale.</translation>
    </message>
    <message>
        <source>Provides soft, warm colors for long sessions and sensitive eyes.</source>
        <translation>Offre colori morbidi e caldi per sessioni lunghe e occhi sensibili.</translation>
    </message>
    <message>
        <source>Keeps game visuals clear while reducing screen glare.</source>
        <translation>Mantiene nitida la grafica dei giochi riducendo il riverbero dello schermo.</translation>
    </message>
    <message>
        <source>Keeps videos natural and comfortable in dim light.</source>
        <translation>Mantiene i video naturali e confortevoli con poca luce.</translation>
    </message>
    <message>
        <source>Balances colors for everyday work, reading, and meetings.</source>
        <translation>Bilancia i colori per il lavoro quotidiano, la lettura e le riunioni.</translation>
    </message>
    <message>
        <source>Enhances contrast for precise editing, design, and detail work.</source>
        <translation>Aumenta il contrasto per modifiche, progettazione e lavori di precisione.</translation>
    </message>
    <message>
        <source>Simulates paper-like colors for more comfortable reading.</source>
        <translation>Simula i colori della carta per una lettura più confortevole.</translation>
    </message>
    <message>
        <source>Allows personalized brightness and color settings for any workflow.</source>
        <translation>Consente impostazioni personalizzate di luminosità e colore per ogni attività.</translation>
    </message>
    <message>
        <source>Preview mode</source>
        <translation>Modalità anteprima</translation>
    </message>
    <message>
        <source>All Monitors</source>
        <translation>Tutti i monitor</translation>
    </message>
    <message>
        <source>Unknown monitor</source>
        <translation>Monitor sconosciuto</translation>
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
        <translation>Scrivi domande o commenti nel campo qui sotto</translation>
    </message>
    <message>
        <source>Please leave your email address</source>
        <translation>Lascia il tuo indirizzo e-mail</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>Please enter your feedback</source>
        <translation>Scrivi il tuo feedback</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Inserisci un indirizzo e-mail valido</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>Invio in corso...</translation>
    </message>
    <message>
        <source>Thank you for your feedback! We will process it as soon as possible.</source>
        <translation>Grazie per il tuo feedback! Lo esamineremo il prima possibile.</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please try again later.</source>
        <translation>Impossibile inviare il feedback. Riprova più tardi.</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Focus lettura</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Focus riflettore</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>Scurisce e sfoca le finestre in secondo piano per mantenere l&apos;attenzione sulla finestra attiva.</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>Sfoca le finestre in secondo piano</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>Attiva animazione di transizione</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>Durata dell&apos;animazione</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>Sfoca solo il monitor corrente</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>Opacità della sovrapposizione</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Colore di sfondo</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Scorciatoia</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>Ti aiuta a restare concentrato mentre leggi sullo schermo. Ideale per articoli, documenti, tabelle e fogli di calcolo.</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>Colore dell&apos;area di lettura</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>Altezza dell&apos;area di lettura</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Scorciatoia</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>Anteprima (premi Esc per uscire)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>premi ESC per uscire</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>Italiano</translation>
    </message>
</context>
<context>
    <name>LockScreenWindow</name>
    <message>
        <source>Time to relax your eyes</source>
        <translation>È ora di riposare gli occhi</translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation>Guarda qualcosa a 6 metri di distanza</translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation>Tieni per saltare</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Blocca schermo</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Tieni ancora</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pausa</translation>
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
        <translation>Identifica monitor</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Schermo</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Scorciatoie</translation>
    </message>
</context>
<context>
    <name>OptionsDisplay</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Enable smooth transition</source>
        <translation>Attiva transizione graduale</translation>
    </message>
    <message>
        <source>Enable the advanced colour API</source>
        <translation>Attiva l&apos;API colore avanzata</translation>
    </message>
    <message>
        <source>Enable software mouse cursor</source>
        <translation>Attiva cursore del mouse software</translation>
    </message>
    <message>
        <source>Use wider color temperature range (0K - 10000K)</source>
        <translation>Usa un intervallo di temperatura colore più ampio (0K - 10000K)</translation>
    </message>
    <message>
        <source>Use wider brightness range (0 - 100)</source>
        <translation>Usa un intervallo di luminosità più ampio (0 - 100)</translation>
    </message>
    <message>
        <source>Keep window background green</source>
        <translation>Mantieni verde lo sfondo delle finestre</translation>
    </message>
</context>
<context>
    <name>OptionsGeneral</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Controlla automaticamente gli aggiornamenti</translation>
    </message>
    <message>
        <source>Start Soflumina at system startup</source>
        <translation>Avvia Soflumina all’avvio del sistema</translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation>Mostra icona nell’area di notifica</translation>
    </message>
    <message>
        <source>Do not disturb in full screen</source>
        <translation>Non disturbare a schermo intero</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Show menu bar icon</source>
        <translation>Mostra icona nella barra dei menu</translation>
    </message>
    <message>
        <source>Language Switch Failed</source>
        <translation>Cambio lingua non riuscito</translation>
    </message>
    <message>
        <source>Unable to load the selected language.</source>
        <translation>Impossibile caricare la lingua selezionata.</translation>
    </message>
    <message>
        <source>Start at login could not be turned on.</source>
        <translation>Impossibile attivare l’avvio all’accesso.</translation>
    </message>
    <message>
        <source>Start at login could not be turned off.</source>
        <translation>Impossibile disattivare l’avvio all’accesso.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Avvio all’accesso</translation>
    </message>
</context>
<context>
    <name>OptionsHotkey</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Increase brightness</source>
        <translation>Aumenta luminosità</translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation>Riduci luminosità</translation>
    </message>
    <message>
        <source>Increase color temperature</source>
        <translation>Aumenta temperatura colore</translation>
    </message>
    <message>
        <source>Decrease color temperature</source>
        <translation>Riduci temperatura colore</translation>
    </message>
    <message>
        <source>Disable/enable color temperature</source>
        <translation>Disattiva/attiva temperatura colore</translation>
    </message>
    <message>
        <source>Disable/enable reading mode</source>
        <translation>Disattiva/attiva modalità lettura</translation>
    </message>
    <message>
        <source>Disable/enable editing mode</source>
        <translation>Disattiva/attiva modalità modifica</translation>
    </message>
</context>
<context>
    <name>OptionsRule</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Disabled when using full-screen software</source>
        <translation>Disattivato con programmi a schermo intero</translation>
    </message>
    <message>
        <source>Enable custom rules</source>
        <translation>Attiva regole personalizzate</translation>
    </message>
    <message>
        <source>(When the following program is displayed, the custom rule will be triggered.)</source>
        <translation>(Quando viene mostrato uno dei seguenti programmi, si attiva la regola personalizzata.)</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regola</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modalità</translation>
    </message>
    <message>
        <source>Enter process name (e.g. trae.exe)</source>
        <translation>Inserisci il nome del processo (es. trae.exe)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Salute</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Gioco</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Ufficio</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lettura</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizzato</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
</context>
<context>
    <name>OptionsTimer</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Show desktop mini window</source>
        <translation>Mostra la mini finestra sul desktop</translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation>Mini barra di avanzamento</translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation>Mini finestra</translation>
    </message>
    <message>
        <source>Mini window opacity</source>
        <translation>Opacità della mini finestra</translation>
    </message>
    <message>
        <source>Notification mode</source>
        <translation>Modalità di notifica</translation>
    </message>
    <message>
        <source>Professional</source>
        <translation>Completa</translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation>Semplificata </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Disattivata</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>Notification position</source>
        <translation>Posizione della notifica</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>In alto a sinistra</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>In alto al centro</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>In alto a destra</translation>
    </message>
    <message>
        <source>Break enforcement</source>
        <translation>Rispetto delle pause</translation>
    </message>
    <message>
        <source>Flexible</source>
        <translation>Flessibile</translation>
    </message>
    <message>
        <source>Strict</source>
        <translation>Rigoroso</translation>
    </message>
    <message>
        <source>Break screen background</source>
        <translation>Sfondo della schermata di pausa</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Sfumatura</translation>
    </message>
    <message>
        <source>Custom Image</source>
        <translation>Immagine personalizzata</translation>
    </message>
    <message>
        <source>Display system time in 24-Hour format on break screen</source>
        <translation>Mostra l’ora nel formato 24 ore nella schermata di pausa</translation>
    </message>
    <message>
        <source>Break screen opacity</source>
        <translation>Opacità della schermata di pausa</translation>
    </message>
    <message>
        <source>Break screen fade In/out</source>
        <translation>Dissolvenza della schermata di pausa</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lenta</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Veloce</translation>
    </message>
    <message>
        <source>Very Fast</source>
        <translation>Molto veloce</translation>
    </message>
    <message>
        <source>Lock the system when the break ends</source>
        <translation>Blocca il sistema alla fine della pausa</translation>
    </message>
    <message>
        <source>Lock the system at the end of the short break</source>
        <translation>Blocca il sistema alla fine della pausa breve</translation>
    </message>
    <message>
        <source>Maximum snoozes per break:</source>
        <translation>Rinvii massimi per pausa:</translation>
    </message>
    <message>
        <source>Pause timer on inactivity (min):</source>
        <translation>Sospendi il timer in caso di inattività (min):</translation>
    </message>
    <message>
        <source>Reset timer on inactivity (min):</source>
        <translation>Azzera il timer in caso di inattività (min):</translation>
    </message>
    <message>
        <source>Restart the timer after unlocking the system</source>
        <translation>Riavvia il timer dopo lo sblocco del sistema</translation>
    </message>
    <message>
        <source>Sound pair</source>
        <translation>Coppia di suoni</translation>
    </message>
    <message>
        <source>Play on break start</source>
        <translation>Riproduci all’inizio della pausa</translation>
    </message>
    <message>
        <source>Play on break end</source>
        <translation>Riproduci alla fine della pausa</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Classico</translation>
    </message>
    <message>
        <source>Bright chime</source>
        <translation>Rintocco brillante</translation>
    </message>
    <message>
        <source>Soft bell</source>
        <translation>Campana morbida</translation>
    </message>
    <message>
        <source>Focus ping</source>
        <translation>Segnale di concentrazione</translation>
    </message>
    <message>
        <source>Warm notice</source>
        <translation>Avviso caldo</translation>
    </message>
    <message>
        <source>Show countdown text in menu bar</source>
        <translation>Mostra il conto alla rovescia nella barra dei menu</translation>
    </message>
    <message>
        <source>Select Wallpaper Folder</source>
        <translation>Seleziona la cartella degli sfondi</translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
    <message>
        <source>Get ready to rest your eyes</source>
        <translation>Preparati a riposare gli occhi</translation>
    </message>
    <message>
        <source>Start Break</source>
        <translation>Inizia la pausa</translation>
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
        <translation>Promemoria della pausa</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Salute</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Gioco</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Ufficio</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Editing</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lettura</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizzato</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minuti</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>Mostra finestra</translation>
    </message>
    <message>
        <source>Resume timer</source>
        <translation>Riprendi timer</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Rimanda</translation>
    </message>
    <message>
        <source>Take a break now</source>
        <translation>Fai una pausa ora</translation>
    </message>
    <message>
        <source>Restart timer</source>
        <translation>Riavvia timer</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Focus lettura</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Focus riflettore</translation>
    </message>
    <message>
        <source>Display mode</source>
        <translation>Modalità schermo</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>Temperatura colore</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Verifica aggiornamenti</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
</context>
<context>
    <name>RightContent</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Schermo</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation>Tieni per saltare</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Tieni ancora</translation>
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
        <translation>Orario in base alla posizione</translation>
    </message>
    <message>
        <source>Custom time</source>
        <translation>Orario personalizzato</translation>
    </message>
    <message>
        <source>Sunrise time:</source>
        <translation>Ora dell’alba:</translation>
    </message>
    <message>
        <source>Sunset time:</source>
        <translation>Ora del tramonto:</translation>
    </message>
    <message>
        <source>Smooth transition between day and night</source>
        <translation>Transizione graduale tra giorno e notte</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Ore</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>Adjust for daylight saving time automatically</source>
        <translation>Regola automaticamente per l’ora legale</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Interrompi</translation>
    </message>
</context>
<context>
    <name>Timer</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Pomodoro Settings</source>
        <translation>Impostazioni Pomodoro</translation>
    </message>
    <message>
        <source>Work and break timer</source>
        <translation>Timer di lavoro e pausa</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Tempo di lavoro</translation>
    </message>
    <message>
        <source>Break time</source>
        <translation>Tempo di pausa</translation>
    </message>
    <message>
        <source>Short break</source>
        <translation>Pausa breve</translation>
    </message>
    <message>
        <source>Long break</source>
        <translation>Pausa lunga</translation>
    </message>
    <message>
        <source>Long break interval</source>
        <translation>Intervallo pausa lunga</translation>
    </message>
    <message>
        <source>Stop the break to change settings</source>
        <translation>Ferma il timer per modificare le impostazioni</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>cycles</source>
        <translation>cicli</translation>
    </message>
</context>
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>Questo campo è di sola lettura</translation>
    </message>
</context>
</TS>
