<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>About</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Soflumina Pro</source>
        <translation>Soflumina Pro</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Commentaires</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Driver Info</source>
        <translation>Infos pilote</translation>
    </message>
    <message>
        <source>Copyright © 2025 Soflumina. All rights reserved.
Made for long hours at the screen: easy on the eyes, day and night.</source>
        <translation>Copyright © 2025 Soflumina. Tous droits réservés.
Conçu pour les longues heures d’écran : doux pour les yeux, jour et nuit.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>CustomKeySequenceEdit</name>
    <message>
        <source>Press Hotkey</source>
        <translation>Appuyez sur le raccourci</translation>
    </message>
    <message>
        <source>Clean Hotkey</source>
        <translation>Effacer le raccourci</translation>
    </message>
    <message>
        <source>%1 (not active)</source>
        <extracomment>A hotkey that does not work: another program holds it, or the keyboard lacks its key.</extracomment>
        <translation>%1 (inactif)</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Chaud</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Froid</translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation>Plus sombre</translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation>Plus lumineux</translation>
    </message>
    <message>
        <source>Day &amp; Night Schedule</source>
        <translation>Programme jour et nuit</translation>
    </message>
    <message>
        <source>Automatically switches based on time.</source>
        <translation>Bascule automatiquement selon l’heure.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>Nuit</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Santé</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Retouche</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>Temporarily disables adjustments to show your original screen.</source>
        <translation>Désactive temporairement les réglages pour afficher l’écran d’origine.</translation>
    </message>
    <message>
        <source>Provides soft, warm colors for long sessions and sensitive eyes.</source>
        <translation>Des couleurs douces et chaudes pour les longues sessions et les yeux sensibles.</translation>
    </message>
    <message>
        <source>Keeps game visuals clear while reducing screen glare.</source>
        <translation>Garde des images de jeu nettes tout en réduisant l’éblouissement.</translation>
    </message>
    <message>
        <source>Keeps videos natural and comfortable in dim light.</source>
        <translation>Garde les vidéos naturelles et confortables en lumière tamisée.</translation>
    </message>
    <message>
        <source>Balances colors for everyday work, reading, and meetings.</source>
        <translation>Équilibre les couleurs pour le travail quotidien, la lecture et les réunions.</translation>
    </message>
    <message>
        <source>Enhances contrast for precise editing, design, and detail work.</source>
        <translation>Renforce le contraste pour la retouche, la conception et le travail de précision.</translation>
    </message>
    <message>
        <source>Simulates paper-like colors for more comfortable reading.</source>
        <translation>Imite les couleurs du papier pour une lecture plus confortable.</translation>
    </message>
    <message>
        <source>Allows personalized brightness and color settings for any workflow.</source>
        <translation>Permet des réglages personnalisés de luminosité et de couleur pour chaque usage.</translation>
    </message>
    <message>
        <source>Preview mode</source>
        <translation>Mode aperçu</translation>
    </message>
    <message>
        <source>All Monitors</source>
        <translation>Tous les écrans</translation>
    </message>
    <message>
        <source>Unknown monitor</source>
        <translation>Écran inconnu</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>Feedback</source>
        <translation>Commentaires</translation>
    </message>
    <message>
        <source>Enter your questions or comments in the field below</source>
        <translation>Saisissez vos questions ou commentaires dans le champ ci-dessous</translation>
    </message>
    <message>
        <source>Please leave your email address</source>
        <translation>Veuillez indiquer votre adresse e-mail</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Please enter your feedback</source>
        <translation>Veuillez saisir votre commentaire</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Veuillez saisir une adresse e-mail valide</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>Envoi en cours…</translation>
    </message>
    <message>
        <source>Thank you for your feedback! We will process it as soon as possible.</source>
        <translation>Merci pour votre commentaire ! Nous le traiterons dès que possible.</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please try again later.</source>
        <translation>Votre commentaire n’a pas pu être envoyé. Réessayez plus tard.</translation>
    </message>
</context>
<context>
    <name>Focus</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Focus lecture</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Focus projecteur</translation>
    </message>
</context>
<context>
    <name>FocusBlurSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Dim and blur background windows to keep the active window in focus.</source>
        <translation>Assombrit et floute les fenêtres d&apos;arrière-plan pour garder la fenêtre active au premier plan.</translation>
    </message>
    <message>
        <source>Blur background windows</source>
        <translation>Flouter les fenêtres d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Enable transition animation</source>
        <translation>Activer l&apos;animation de transition</translation>
    </message>
    <message>
        <source>Animation duration</source>
        <translation>Durée de l&apos;animation</translation>
    </message>
    <message>
        <source>Blur current monitor only</source>
        <translation>Flouter uniquement l&apos;écran actuel</translation>
    </message>
    <message>
        <source>Overlay opacity</source>
        <translation>Opacité du calque</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Couleur d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>FocusReadSettings</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Helps you stay focused while reading on screen. Ideal for articles, documents, tables, and spreadsheets.</source>
        <translation>Vous aide à rester concentré en lisant à l&apos;écran. Idéal pour les articles, documents, tableaux et feuilles de calcul.</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Reading area color</source>
        <translation>Couleur de la zone de lecture</translation>
    </message>
    <message>
        <source>Reading area height</source>
        <translation>Hauteur de la zone de lecture</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>Preview (Press Esc to exit)</source>
        <translation>Aperçu (Échap pour quitter)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>FocusWindow</name>
    <message>
        <source>press ESC quit</source>
        <translation>appuyez sur Échap pour quitter</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English</source>
        <extracomment>The name of this language, written in this language (for example &quot;Deutsch&quot;).</extracomment>
        <translation>Français</translation>
    </message>
</context>
<context>
    <name>LockScreenWindow</name>
    <message>
        <source>Time to relax your eyes</source>
        <translation>Il est temps de reposer vos yeux</translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation>Regardez un objet situé à 6 mètres</translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation>Tenir pour passer</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Verrouiller</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Restez appuyé</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pause</translation>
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
        <translation>Identification de l’écran</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Minuteur</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Raccourcis</translation>
    </message>
</context>
<context>
    <name>OptionsDisplay</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Enable smooth transition</source>
        <translation>Activer la transition douce</translation>
    </message>
    <message>
        <source>Enable the advanced colour API</source>
        <translation>Activer l&apos;API couleur avancée</translation>
    </message>
    <message>
        <source>Enable software mouse cursor</source>
        <translation>Activer le curseur de souris logiciel</translation>
    </message>
    <message>
        <source>Use wider color temperature range (0K - 10000K)</source>
        <translation>Utiliser une plage de température de couleur plus large (0K - 10000K)</translation>
    </message>
    <message>
        <source>Use wider brightness range (0 - 100)</source>
        <translation>Utiliser une plage de luminosité plus large (0 - 100)</translation>
    </message>
    <message>
        <source>Keep window background green</source>
        <translation>Garder l&apos;arrière-plan des fenêtres en vert</translation>
    </message>
</context>
<context>
    <name>OptionsGeneral</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Rechercher automatiquement les mises à jour</translation>
    </message>
    <message>
        <source>Start Soflumina at system startup</source>
        <translation>Lancer Soflumina au démarrage du système</translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation>Afficher l’icône dans la zone de notification</translation>
    </message>
    <message>
        <source>Do not disturb in full screen</source>
        <translation>Ne pas déranger en plein écran</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Show menu bar icon</source>
        <translation>Afficher l’icône dans la barre des menus</translation>
    </message>
    <message>
        <source>Language Switch Failed</source>
        <translation>Échec du changement de langue</translation>
    </message>
    <message>
        <source>Unable to load the selected language.</source>
        <translation>Impossible de charger la langue choisie.</translation>
    </message>
    <message>
        <source>Start at login could not be turned on.</source>
        <translation>Impossible d’activer le lancement à l’ouverture de session.</translation>
    </message>
    <message>
        <source>Start at login could not be turned off.</source>
        <translation>Impossible de désactiver le lancement à l’ouverture de session.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Lancement à l’ouverture de session</translation>
    </message>
</context>
<context>
    <name>OptionsHotkey</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Increase brightness</source>
        <translation>Augmenter la luminosité</translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation>Diminuer la luminosité</translation>
    </message>
    <message>
        <source>Increase color temperature</source>
        <translation>Augmenter la température de couleur</translation>
    </message>
    <message>
        <source>Decrease color temperature</source>
        <translation>Diminuer la température de couleur</translation>
    </message>
    <message>
        <source>Disable/enable color temperature</source>
        <translation>Désactiver/activer la température de couleur</translation>
    </message>
    <message>
        <source>Disable/enable reading mode</source>
        <translation>Désactiver/activer le mode lecture</translation>
    </message>
    <message>
        <source>Disable/enable editing mode</source>
        <translation>Désactiver/activer le mode édition</translation>
    </message>
</context>
<context>
    <name>OptionsRule</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Disabled when using full-screen software</source>
        <translation>Désactivé avec les logiciels en plein écran</translation>
    </message>
    <message>
        <source>Enable custom rules</source>
        <translation>Activer les règles personnalisées</translation>
    </message>
    <message>
        <source>(When the following program is displayed, the custom rule will be triggered.)</source>
        <translation>(Lorsque l&apos;un des programmes suivants est affiché, la règle personnalisée s&apos;applique.)</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Règle</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Enter process name (e.g. trae.exe)</source>
        <translation>Saisissez le nom du processus (p. ex. trae.exe)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Santé</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Cinéma</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>OptionsTimer</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Show desktop mini window</source>
        <translation>Afficher la mini-fenêtre sur le bureau</translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation>Mini barre de progression</translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation>Mini-fenêtre</translation>
    </message>
    <message>
        <source>Mini window opacity</source>
        <translation>Opacité de la mini-fenêtre</translation>
    </message>
    <message>
        <source>Notification mode</source>
        <translation>Mode de notification</translation>
    </message>
    <message>
        <source>Professional</source>
        <translation>Complet</translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation>Simplifié </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Notification position</source>
        <translation>Position de la notification</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>En haut à gauche</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>En haut au centre</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>En haut à droite</translation>
    </message>
    <message>
        <source>Break enforcement</source>
        <translation>Application des pauses</translation>
    </message>
    <message>
        <source>Flexible</source>
        <translation>Souple</translation>
    </message>
    <message>
        <source>Strict</source>
        <translation>Strict</translation>
    </message>
    <message>
        <source>Break screen background</source>
        <translation>Arrière-plan de l’écran de pause</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Dégradé</translation>
    </message>
    <message>
        <source>Custom Image</source>
        <translation>Image personnalisée</translation>
    </message>
    <message>
        <source>Display system time in 24-Hour format on break screen</source>
        <translation>Afficher l’heure au format 24 heures sur l’écran de pause</translation>
    </message>
    <message>
        <source>Break screen opacity</source>
        <translation>Opacité de l’écran de pause</translation>
    </message>
    <message>
        <source>Break screen fade In/out</source>
        <translation>Fondu de l’écran de pause</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lent</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>Very Fast</source>
        <translation>Très rapide</translation>
    </message>
    <message>
        <source>Lock the system when the break ends</source>
        <translation>Verrouiller le système à la fin de la pause</translation>
    </message>
    <message>
        <source>Lock the system at the end of the short break</source>
        <translation>Verrouiller le système à la fin de la pause courte</translation>
    </message>
    <message>
        <source>Maximum snoozes per break:</source>
        <translation>Reports maximum par pause :</translation>
    </message>
    <message>
        <source>Pause timer on inactivity (min):</source>
        <translation>Suspendre le minuteur en cas d’inactivité (min) :</translation>
    </message>
    <message>
        <source>Reset timer on inactivity (min):</source>
        <translation>Réinitialiser le minuteur en cas d’inactivité (min) :</translation>
    </message>
    <message>
        <source>Restart the timer after unlocking the system</source>
        <translation>Redémarrer le minuteur après le déverrouillage</translation>
    </message>
    <message>
        <source>Sound pair</source>
        <translation>Paire de sons</translation>
    </message>
    <message>
        <source>Play on break start</source>
        <translation>Jouer au début de la pause</translation>
    </message>
    <message>
        <source>Play on break end</source>
        <translation>Jouer à la fin de la pause</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Classique</translation>
    </message>
    <message>
        <source>Bright chime</source>
        <translation>Carillon clair</translation>
    </message>
    <message>
        <source>Soft bell</source>
        <translation>Cloche douce</translation>
    </message>
    <message>
        <source>Focus ping</source>
        <translation>Signal de concentration</translation>
    </message>
    <message>
        <source>Warm notice</source>
        <translation>Signal chaleureux</translation>
    </message>
    <message>
        <source>Show countdown text in menu bar</source>
        <translation>Afficher le compte à rebours dans la barre des menus</translation>
    </message>
    <message>
        <source>Select Wallpaper Folder</source>
        <translation>Choisir le dossier des fonds d’écran</translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
    <message>
        <source>Get ready to rest your eyes</source>
        <translation>Préparez-vous à reposer vos yeux</translation>
    </message>
    <message>
        <source>Start Break</source>
        <translation>Commencer la pause</translation>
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
        <translation>Rappel de pause</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Santé</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Retouche</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>Afficher la fenêtre</translation>
    </message>
    <message>
        <source>Resume timer</source>
        <translation>Reprendre le minuteur</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Reporter</translation>
    </message>
    <message>
        <source>Take a break now</source>
        <translation>Faire une pause maintenant</translation>
    </message>
    <message>
        <source>Restart timer</source>
        <translation>Redémarrer le minuteur</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>Focus lecture</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>Focus projecteur</translation>
    </message>
    <message>
        <source>Display mode</source>
        <translation>Mode d&apos;affichage</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>Température de couleur</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Commentaires</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>RightContent</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Concentration</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation>Tenir pour passer</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>Restez appuyé</translation>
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
        <translation>Heure selon la position</translation>
    </message>
    <message>
        <source>Custom time</source>
        <translation>Heure personnalisée</translation>
    </message>
    <message>
        <source>Sunrise time:</source>
        <translation>Lever du soleil :</translation>
    </message>
    <message>
        <source>Sunset time:</source>
        <translation>Coucher du soleil :</translation>
    </message>
    <message>
        <source>Smooth transition between day and night</source>
        <translation>Transition douce entre le jour et la nuit</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Heures</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Adjust for daylight saving time automatically</source>
        <translation>Ajuster automatiquement à l’heure d’été</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>Timer</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Pomodoro Settings</source>
        <translation>Réglages Pomodoro</translation>
    </message>
    <message>
        <source>Work and break timer</source>
        <translation>Minuteur de travail et de pause</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Temps de travail</translation>
    </message>
    <message>
        <source>Break time</source>
        <translation>Temps de pause</translation>
    </message>
    <message>
        <source>Short break</source>
        <translation>Pause courte</translation>
    </message>
    <message>
        <source>Long break</source>
        <translation>Pause longue</translation>
    </message>
    <message>
        <source>Long break interval</source>
        <translation>Intervalle de pause longue</translation>
    </message>
    <message>
        <source>Stop the break to change settings</source>
        <translation>Arrêtez le minuteur pour modifier les réglages</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>cycles</source>
        <translation>cycles</translation>
    </message>
</context>
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>Ce champ est en lecture seule</translation>
    </message>
</context>
</TS>
