<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>GenTextButton</name>
    <message>
        <source>Button</source>
        <comment>按钮</comment>
        <translation>按钮</translation>
    </message>
</context>
<context>
    <name>GenTitleBar</name>
    <message>
        <source>Cancel topmost</source>
        <comment>取消置顶</comment>
        <translation>取消置顶</translation>
    </message>
    <message>
        <source>Topmost</source>
        <comment>窗口置顶</comment>
        <translation>窗口置顶</translation>
    </message>
    <message>
        <source>Check update</source>
        <comment>检测更新</comment>
        <translation>检测更新</translation>
    </message>
</context>
<context>
    <name>ToolsIndicators</name>
    <message>
        <source>Version:</source>
        <comment>版本号:</comment>
        <translation>版本号:</translation>
    </message>
    <message>
        <source>© Ampliq. All rights reserved.</source>
        <comment>Ampliq 版权所有</comment>
        <translation>Ampliq 版权所有</translation>
    </message>
</context>
<context>
    <name>UpgradeWindow</name>
    <message>
        <source>Close</source>
        <comment>关闭</comment>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Open the download in the browser</source>
        <comment>在浏览器中打开下载</comment>
        <translation>在浏览器中打开下载</translation>
    </message>
    <message>
        <source>A newer version of Ampliq exists: install it with your package manager.</source>
        <comment>Ampliq 有新版本：请用系统的软件包管理器安装。</comment>
        <translation>Ampliq 有新版本：请用系统的软件包管理器安装。</translation>
    </message>
    <message>
        <source>Cancel upgrade</source>
        <comment>取消升级</comment>
        <translation>取消升级</translation>
    </message>
    <message>
        <source>Current version: </source>
        <comment>当前版本:</comment>
        <translation>当前版本:</translation>
    </message>
    <message>
        <source>Checking for updates, please wait...</source>
        <comment>正在检测更新，请稍候..</comment>
        <translation>正在检测更新，请稍候..</translation>
    </message>
    <message>
        <source>Latest version: </source>
        <comment>最新版本:</comment>
        <translation>最新版本:</translation>
    </message>
    <message>
        <source>Update content: </source>
        <comment>更新内容:</comment>
        <translation>更新内容:</translation>
    </message>
    <message>
        <source>A new version is available.</source>
        <comment>检测到新版本。</comment>
        <translation>检测到新版本。</translation>
    </message>
    <message>
        <source>You are already using the latest version.</source>
        <comment>当前已是最新版本。</comment>
        <translation>当前已是最新版本。</translation>
    </message>
    <message>
        <source>Connect to Server...</source>
        <comment>正在连接服务器...</comment>
        <translation>正在连接服务器...</translation>
    </message>
    <message>
        <source>download file...</source>
        <comment>正在下载文件...</comment>
        <translation>正在下载文件...</translation>
    </message>
    <message>
        <source>download finished</source>
        <comment>下载完成</comment>
        <translation>下载完成</translation>
    </message>
    <message>
        <source>install</source>
        <comment>开始安装</comment>
        <translation>开始安装</translation>
    </message>
    <message>
        <source>The update failed, please check whether the network is normal.</source>
        <comment>更新失败，请检查网络是否正常.</comment>
        <translation>更新失败，请检查网络是否正常.</translation>
    </message>
    <message>
        <source>Ampliq upgrade</source>
        <comment>Ampliq升级</comment>
        <translation>Ampliq升级</translation>
    </message>
    <message>
        <source>A new software version has been detected. Do you want to upgrade now?</source>
        <comment>检测到新的软件版本，是否现在升级?</comment>
        <translation>检测到新的软件版本，是否现在升级?</translation>
    </message>
    <message>
        <source>No update is available.</source>
        <comment>当前无需更新。</comment>
        <translation>当前无需更新。</translation>
    </message>
    <message>
        <source>Ignore this version</source>
        <comment>忽略此版本</comment>
        <translation>忽略此版本</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>退出</comment>
        <translation>退出</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <comment>更新</comment>
        <translation>更新</translation>
    </message>
    <message>
        <source>Connect to Server...</source>
        <comment>连接服务器...</comment>
        <translation>连接服务器...</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Ampliq</source>
        <comment>Ampliq</comment>
        <translation>Ampliq</translation>
    </message>
</context>
<context>
    <name>RecordControl</name>
    <message>
        <source>Stop recording</source>
        <comment>停止记录</comment>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>Start recording</source>
        <comment>开始记录</comment>
        <translation>开始记录</translation>
    </message>
    <message>
        <source>Recording could not start</source>
        <comment>无法开始记录</comment>
        <translation>无法开始记录</translation>
    </message>
    <message>
        <source>Recording saved</source>
        <comment>记录已保存</comment>
        <translation>记录已保存</translation>
    </message>
    <message>
        <source>Duration</source>
        <comment>时长</comment>
        <translation>时长</translation>
    </message>
    <message>
        <source>Rows</source>
        <comment>行数</comment>
        <translation>行数</translation>
    </message>
    <message>
        <source>Sessions found</source>
        <comment>充电会话</comment>
        <translation>充电会话</translation>
    </message>
    <message>
        <source>Charge</source>
        <comment>电量</comment>
        <translation>电量</translation>
    </message>
    <message>
        <source>Energy</source>
        <comment>能量</comment>
        <translation>能量</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>打开</comment>
        <translation>打开</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <comment>在文件夹中显示</comment>
        <translation>在文件夹中显示</translation>
    </message>
</context>
</TS>
