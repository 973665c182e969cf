<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>About</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Soflumina Pro</source>
        <translation>Soflumina Pro</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>官网</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Driver Info</source>
        <translation>驱动信息</translation>
    </message>
    <message>
        <source>Copyright © 2025 Soflumina. All rights reserved.
Made for long hours at the screen: easy on the eyes, day and night.</source>
        <translation>版权所有 © 2025 Soflumina。保留所有权利。
为长时间面对屏幕而生：日夜护眼。</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
</context>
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
    <message>
        <source>%1 (not active)</source>
        <extracomment>A hotkey that does not work: another program holds it, or the keyboard lacks its key.</extracomment>
        <translation>%1（未生效）</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>暖色</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>冷色</translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation>更暗</translation>
    </message>
    <message>
        <source>Brighter</source>
        <translation>更亮</translation>
    </message>
    <message>
        <source>Day &amp; Night Schedule</source>
        <translation>昼夜计划</translation>
    </message>
    <message>
        <source>Automatically switches based on time.</source>
        <translation>根据时间自动切换。</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>白天</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>夜间</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>健康</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>游戏</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>电影</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>办公</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>修图</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>阅读</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Temporarily disables adjustments to show your original screen.</source>
        <translation>暂时停用调整，显示屏幕的原始效果。</translation>
    </message>
    <message>
        <source>Provides soft, warm colors for long sessions and sensitive eyes.</source>
        <translation>提供柔和温暖的色彩，适合长时间使用和敏感的眼睛。</translation>
    </message>
    <message>
        <source>Keeps game visuals clear while reducing screen glare.</source>
        <translation>保持游戏画面清晰，同时减少屏幕眩光。</translation>
    </message>
    <message>
        <source>Keeps videos natural and comfortable in dim light.</source>
        <translation>在昏暗环境中让视频保持自然舒适。</translation>
    </message>
    <message>
        <source>Balances colors for everyday work, reading, and meetings.</source>
        <translation>为日常工作、阅读和会议平衡色彩。</translation>
    </message>
    <message>
        <source>Enhances contrast for precise editing, design, and detail work.</source>
        <translation>增强对比度，适合精确的编辑、设计和细节工作。</translation>
    </message>
    <message>
        <source>Simulates paper-like colors for more comfortable reading.</source>
        <translation>模拟纸张般的色彩，让阅读更舒适。</translation>
    </message>
    <message>
        <source>Allows personalized brightness and color settings for any workflow.</source>
        <translation>可为任何工作方式设置个性化的亮度和色彩。</translation>
    </message>
    <message>
        <source>Preview mode</source>
        <translation>预览模式</translation>
    </message>
    <message>
        <source>All Monitors</source>
        <translation>所有显示器</translation>
    </message>
    <message>
        <source>Unknown monitor</source>
        <translation>未知显示器</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>Enter your questions or comments in the field below</source>
        <translation>请在下方输入您的问题或意见</translation>
    </message>
    <message>
        <source>Please leave your email address</source>
        <translation>请留下您的电子邮箱地址</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Please enter your feedback</source>
        <translation>请输入您的反馈</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>请输入有效的电子邮箱地址</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>正在提交...</translation>
    </message>
    <message>
        <source>Thank you for your feedback! We will process it as soon as possible.</source>
        <translation>感谢您的反馈！我们会尽快处理。</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please try again later.</source>
        <translation>反馈发送失败，请稍后重试。</translation>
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
    <name>LockScreenWindow</name>
    <message>
        <source>Time to relax your eyes</source>
        <translation>该放松一下眼睛了</translation>
    </message>
    <message>
        <source>Look at something 20 feet away</source>
        <translation>看看 6 米外的物体</translation>
    </message>
    <message>
        <source>Hold to skip</source>
        <translation>长按跳过</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>锁定屏幕</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>请继续按住</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>休息</translation>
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
        <translation>显示器识别</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>快捷键</translation>
    </message>
</context>
<context>
    <name>OptionsDisplay</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Enable smooth transition</source>
        <translation>启用平滑过渡</translation>
    </message>
    <message>
        <source>Enable the advanced colour API</source>
        <translation>启用高级颜色接口</translation>
    </message>
    <message>
        <source>Enable software mouse cursor</source>
        <translation>启用软件鼠标指针</translation>
    </message>
    <message>
        <source>Use wider color temperature range (0K - 10000K)</source>
        <translation>使用更宽的色温范围 (0K - 10000K)</translation>
    </message>
    <message>
        <source>Use wider brightness range (0 - 100)</source>
        <translation>使用更宽的亮度范围 (0 - 100)</translation>
    </message>
    <message>
        <source>Keep window background green</source>
        <translation>保持窗口背景为绿色</translation>
    </message>
</context>
<context>
    <name>OptionsGeneral</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>自动检查更新</translation>
    </message>
    <message>
        <source>Start Soflumina at system startup</source>
        <translation>系统启动时启动 Soflumina</translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation>显示托盘图标</translation>
    </message>
    <message>
        <source>Do not disturb in full screen</source>
        <translation>全屏时勿扰</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Show menu bar icon</source>
        <translation>显示菜单栏图标</translation>
    </message>
    <message>
        <source>Language Switch Failed</source>
        <translation>切换语言失败</translation>
    </message>
    <message>
        <source>Unable to load the selected language.</source>
        <translation>无法加载所选语言。</translation>
    </message>
    <message>
        <source>Start at login could not be turned on.</source>
        <translation>无法开启登录时启动。</translation>
    </message>
    <message>
        <source>Start at login could not be turned off.</source>
        <translation>无法关闭登录时启动。</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>登录时启动</translation>
    </message>
</context>
<context>
    <name>OptionsHotkey</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Increase brightness</source>
        <translation>增加亮度</translation>
    </message>
    <message>
        <source>Decrease brightness</source>
        <translation>降低亮度</translation>
    </message>
    <message>
        <source>Increase color temperature</source>
        <translation>提高色温</translation>
    </message>
    <message>
        <source>Decrease color temperature</source>
        <translation>降低色温</translation>
    </message>
    <message>
        <source>Disable/enable color temperature</source>
        <translation>禁用/启用色温</translation>
    </message>
    <message>
        <source>Disable/enable reading mode</source>
        <translation>禁用/启用阅读模式</translation>
    </message>
    <message>
        <source>Disable/enable editing mode</source>
        <translation>禁用/启用编辑模式</translation>
    </message>
</context>
<context>
    <name>OptionsRule</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Disabled when using full-screen software</source>
        <translation>使用全屏软件时禁用</translation>
    </message>
    <message>
        <source>Enable custom rules</source>
        <translation>启用自定义规则</translation>
    </message>
    <message>
        <source>(When the following program is displayed, the custom rule will be triggered.)</source>
        <translation>（显示以下程序时，将触发自定义规则。）</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>规则</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Enter process name (e.g. trae.exe)</source>
        <translation>输入进程名称（例如 trae.exe）</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>健康</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>游戏</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>影院</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>办公</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>阅读</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>OptionsTimer</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Show desktop mini window</source>
        <translation>显示桌面迷你窗口</translation>
    </message>
    <message>
        <source>Mini progress bar</source>
        <translation>迷你进度条</translation>
    </message>
    <message>
        <source>Mini window</source>
        <translation>迷你窗口</translation>
    </message>
    <message>
        <source>Mini window opacity</source>
        <translation>迷你窗口不透明度</translation>
    </message>
    <message>
        <source>Notification mode</source>
        <translation>通知模式</translation>
    </message>
    <message>
        <source>Professional</source>
        <translation>专业</translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation>简化 </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Notification position</source>
        <translation>通知位置</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top center</source>
        <translation>顶部居中</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Break enforcement</source>
        <translation>休息强制</translation>
    </message>
    <message>
        <source>Flexible</source>
        <translation>灵活</translation>
    </message>
    <message>
        <source>Strict</source>
        <translation>严格</translation>
    </message>
    <message>
        <source>Break screen background</source>
        <translation>休息屏幕背景</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>渐变</translation>
    </message>
    <message>
        <source>Custom Image</source>
        <translation>自定义图片</translation>
    </message>
    <message>
        <source>Display system time in 24-Hour format on break screen</source>
        <translation>在休息屏幕上以 24 小时制显示时间</translation>
    </message>
    <message>
        <source>Break screen opacity</source>
        <translation>休息屏幕不透明度</translation>
    </message>
    <message>
        <source>Break screen fade In/out</source>
        <translation>休息屏幕淡入/淡出</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>慢</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中等</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>快</translation>
    </message>
    <message>
        <source>Very Fast</source>
        <translation>很快</translation>
    </message>
    <message>
        <source>Lock the system when the break ends</source>
        <translation>休息结束时锁定系统</translation>
    </message>
    <message>
        <source>Lock the system at the end of the short break</source>
        <translation>短休息结束时锁定系统</translation>
    </message>
    <message>
        <source>Maximum snoozes per break:</source>
        <translation>每次休息最多推迟次数:</translation>
    </message>
    <message>
        <source>Pause timer on inactivity (min):</source>
        <translation>无操作时暂停计时 (分钟):</translation>
    </message>
    <message>
        <source>Reset timer on inactivity (min):</source>
        <translation>无操作时重置计时 (分钟):</translation>
    </message>
    <message>
        <source>Restart the timer after unlocking the system</source>
        <translation>解锁系统后重新开始计时</translation>
    </message>
    <message>
        <source>Sound pair</source>
        <translation>提示音组合</translation>
    </message>
    <message>
        <source>Play on break start</source>
        <translation>休息开始时播放</translation>
    </message>
    <message>
        <source>Play on break end</source>
        <translation>休息结束时播放</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>经典</translation>
    </message>
    <message>
        <source>Bright chime</source>
        <translation>清脆钟声</translation>
    </message>
    <message>
        <source>Soft bell</source>
        <translation>柔和铃声</translation>
    </message>
    <message>
        <source>Focus ping</source>
        <translation>专注提示音</translation>
    </message>
    <message>
        <source>Warm notice</source>
        <translation>温和提示</translation>
    </message>
    <message>
        <source>Show countdown text in menu bar</source>
        <translation>在菜单栏中显示倒计时</translation>
    </message>
    <message>
        <source>Select Wallpaper Folder</source>
        <translation>选择壁纸文件夹</translation>
    </message>
</context>
<context>
    <name>PreBreakReminder</name>
    <message>
        <source>Get ready to rest your eyes</source>
        <translation>准备让眼睛休息一下</translation>
    </message>
    <message>
        <source>Start Break</source>
        <translation>开始休息</translation>
    </message>
    <message>
        <source>+2 min</source>
        <translation>+2 分钟</translation>
    </message>
    <message>
        <source>+5 min</source>
        <translation>+5 分钟</translation>
    </message>
    <message>
        <source>+10 min</source>
        <translation>+10 分钟</translation>
    </message>
    <message>
        <source>Break reminder</source>
        <translation>休息提醒</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>健康</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>游戏</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>电影</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>办公</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>修图</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>阅读</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>显示窗口</translation>
    </message>
    <message>
        <source>Resume timer</source>
        <translation>继续计时</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>推迟</translation>
    </message>
    <message>
        <source>Take a break now</source>
        <translation>立即休息</translation>
    </message>
    <message>
        <source>Restart timer</source>
        <translation>重新计时</translation>
    </message>
    <message>
        <source>Reading Focus</source>
        <translation>阅读聚焦</translation>
    </message>
    <message>
        <source>Spotlight Focus</source>
        <translation>聚光灯</translation>
    </message>
    <message>
        <source>Display mode</source>
        <translation>显示模式</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>色温</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>RightContent</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>休息</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>专注</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>SkipWaitButton</name>
    <message>
        <source>Hold to skip</source>
        <translation>按住以跳过</translation>
    </message>
    <message>
        <source>Keep holding</source>
        <translation>请继续按住</translation>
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
        <translation>根据位置确定时间</translation>
    </message>
    <message>
        <source>Custom time</source>
        <translation>自定义时间</translation>
    </message>
    <message>
        <source>Sunrise time:</source>
        <translation>日出时间：</translation>
    </message>
    <message>
        <source>Sunset time:</source>
        <translation>日落时间：</translation>
    </message>
    <message>
        <source>Smooth transition between day and night</source>
        <translation>白天与夜间之间平滑过渡</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Adjust for daylight saving time automatically</source>
        <translation>自动调整夏令时</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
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
        <translation>表单</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Pomodoro Settings</source>
        <translation>番茄钟设置</translation>
    </message>
    <message>
        <source>Work and break timer</source>
        <translation>工作与休息计时器</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>工作时长</translation>
    </message>
    <message>
        <source>Break time</source>
        <translation>休息时长</translation>
    </message>
    <message>
        <source>Short break</source>
        <translation>短休息</translation>
    </message>
    <message>
        <source>Long break</source>
        <translation>长休息</translation>
    </message>
    <message>
        <source>Long break interval</source>
        <translation>长休息间隔</translation>
    </message>
    <message>
        <source>Stop the break to change settings</source>
        <translation>请先停止计时再修改设置</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>cycles</source>
        <translation>轮</translation>
    </message>
</context>
<context>
    <name>ValueStepper</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>This field is read-only</source>
        <translation>此字段为只读</translation>
    </message>
</context>
</TS>
