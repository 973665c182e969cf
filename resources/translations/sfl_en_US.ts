<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>About</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soflumina Pro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Driver Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright © 2025 Soflumina. All rights reserved.
Made for long hours at the screen: easy on the eyes, day and night.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (not active)</source>
        <extracomment>A hotkey that does not work: another program holds it, or the keyboard lacks its key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day &amp; Night Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically switches based on time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Night</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Health</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Movie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temporarily disables adjustments to show your original screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provides soft, warm colors for long sessions and sensitive eyes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeps game visuals clear while reducing screen glare.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeps videos natural and comfortable in dim light.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balances colors for everyday work, reading, and meetings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enhances contrast for precise editing, design, and detail work.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulates paper-like colors for more comfortable reading.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allows personalized brightness and color settings for any workflow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Monitors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown monitor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your questions or comments in the field below</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please leave your email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thank you for your feedback! We will process it as soon as possible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LockScreenWindow</name>
    <message>
        <source>Time to relax your eyes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Soflumina</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MonitorIdentifyOverlay</name>
    <message>
        <source>Monitor Identify</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsDisplay</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable smooth transition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable the advanced colour API</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable software mouse cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use wider color temperature range (0K - 10000K)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use wider brightness range (0 - 100)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep window background green</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsGeneral</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Soflumina at system startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not disturb in full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show menu bar icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language Switch Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to load the selected language.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at login could not be turned on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at login could not be turned off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsHotkey</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase color temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease color temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable/enable color temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable/enable reading mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable/enable editing mode</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsRule</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled when using full-screen software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable custom rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(When the following program is displayed, the custom rule will be triggered.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter process name (e.g. trae.exe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Health</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Movie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsTimer</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show desktop mini window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mini window opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Professional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break enforcement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flexible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break screen background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display system time in 24-Hour format on break screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break screen opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break screen fade In/out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Very Fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock the system when the break ends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock the system at the end of the short break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum snoozes per break:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause timer on inactivity (min):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset timer on inactivity (min):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart the timer after unlocking the system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound pair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play on break start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play on break end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bright chime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft bell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus ping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warm notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show countdown text in menu bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Wallpaper Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
    <message>
        <source>Get ready to rest your eyes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+2 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+5 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+10 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break reminder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Health</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Movie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take a break now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RightContent</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SunriseSunset</name>
    <message>
        <source>Soflumina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time based on location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunrise time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunset time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smooth transition between day and night</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust for daylight saving time automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Timer</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pomodoro Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work and break timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Short break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long break interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the break to change settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cycles</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
