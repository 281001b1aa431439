<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SysSettings</name>
    <message>
        <source>Record automatically when a tester connects</source>
        <comment>测试仪连接时自动记录</comment>
        <translation>测试仪连接时自动记录</translation>
    </message>
    <message>
        <source>Recording starts when a tester connects.</source>
        <comment>测试仪连接后即开始记录。</comment>
        <translation>测试仪连接后即开始记录。</translation>
    </message>
    <message>
        <source>Recording starts from the title bar only.</source>
        <comment>仅从标题栏开始记录。</comment>
        <translation>仅从标题栏开始记录。</translation>
    </message>
    <message>
        <source>Log export failed.</source>
        <comment>日志导出失败。</comment>
        <translation>日志导出失败。</translation>
    </message>
    <message>
        <source>Saved to: </source>
        <comment>已保存到：</comment>
        <translation>已保存到：</translation>
    </message>
    <message>
        <source>Server settings saved.</source>
        <comment>服务器配置已保存。</comment>
        <translation>服务器配置已保存。</translation>
    </message>
    <message>
        <source>Default server settings restored.</source>
        <comment>默认服务器配置已恢复。</comment>
        <translation>默认服务器配置已恢复。</translation>
    </message>
    <message>
        <source>Installing FEL driver, please approve the Windows permission prompt.</source>
        <comment>正在安装FEL驱动，请确认Windows权限提示。</comment>
        <translation>正在安装FEL驱动，请确认Windows权限提示。</translation>
    </message>
    <message>
        <source>Installing FEL driver, please approve the system's permission prompt.</source>
        <comment>正在安装FEL驱动，请确认系统权限提示。</comment>
        <translation>正在安装FEL驱动，请确认系统权限提示。</translation>
    </message>
    <message>
        <source>Uninstalling FEL driver, please approve the Windows permission prompt.</source>
        <comment>正在卸载FEL驱动，请确认Windows权限提示。</comment>
        <translation>正在卸载FEL驱动，请确认Windows权限提示。</translation>
    </message>
    <message>
        <source>Uninstalling FEL driver, please approve the system's permission prompt.</source>
        <comment>正在卸载FEL驱动，请确认系统权限提示。</comment>
        <translation>正在卸载FEL驱动，请确认系统权限提示。</translation>
    </message>
    <message>
        <source>Upgrade..., please wait.</source>
        <comment>升级中，请勿拔掉连接线</comment>
        <translation>升级中，请勿拔掉连接线</translation>
    </message>
    <message>
        <source>Upgrade complete</source>
        <comment>升级完成</comment>
        <translation>升级完成</translation>
    </message>
    <message>
        <source>Upgrade Faild</source>
        <comment>升级失败</comment>
        <translation>升级失败</translation>
    </message>
    <message>
        <source>MCU Firmware Upgrade</source>
        <comment>MCU 固件升级</comment>
        <translation>MCU 固件升级</translation>
    </message>
    <message>
        <source>Upgrade the controller firmware with a monitored progress flow.</source>
        <comment>以可监控的流程完成控制器固件升级。</comment>
        <translation>以可监控的流程完成控制器固件升级。</translation>
    </message>
    <message>
        <source>FEL Ready</source>
        <comment>FEL 已就绪</comment>
        <translation>FEL 已就绪</translation>
    </message>
    <message>
        <source>Waiting</source>
        <comment>等待连接</comment>
        <translation>等待连接</translation>
    </message>
    <message>
        <source>Connection Status</source>
        <comment>连接状态</comment>
        <translation>连接状态</translation>
    </message>
    <message>
        <source>Connected</source>
        <comment>已连接</comment>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <comment>未连接</comment>
        <translation>未连接</translation>
    </message>
    <message>
        <source>FEL Status</source>
        <comment>FEL 状态</comment>
        <translation>FEL 状态</translation>
    </message>
    <message>
        <source>Ready</source>
        <comment>已就绪</comment>
        <translation>已就绪</translation>
    </message>
    <message>
        <source>Not Ready</source>
        <comment>未就绪</comment>
        <translation>未就绪</translation>
    </message>
    <message>
        <source>Firmware Type</source>
        <comment>固件类型</comment>
        <translation>固件类型</translation>
    </message>
    <message>
        <source>Current Version</source>
        <comment>当前版本号</comment>
        <translation>当前版本号</translation>
    </message>
    <message>
        <source>Latest Version</source>
        <comment>最新版本号</comment>
        <translation>最新版本号</translation>
    </message>
    <message>
        <source>System Console</source>
        <comment>系统控制台</comment>
        <translation>系统控制台</translation>
    </message>
    <message>
        <source>Manage firmware update, device identity and language preferences from one panel.</source>
        <comment>在同一界面中管理固件升级、设备身份信息和语言偏好。</comment>
        <translation>在同一界面中管理固件升级、设备身份信息和语言偏好。</translation>
    </message>
    <message>
        <source>Device Snapshot</source>
        <comment>设备概览</comment>
        <translation>设备概览</translation>
    </message>
    <message>
        <source>Connection</source>
        <comment>连接状态</comment>
        <translation>连接状态</translation>
    </message>
    <message>
        <source>USB Connected</source>
        <comment>USB 已连接</comment>
        <translation>USB 已连接</translation>
    </message>
    <message>
        <source>USB Not Connected</source>
        <comment>USB 未连接</comment>
        <translation>USB 未连接</translation>
    </message>
    <message>
        <source>Host ID</source>
        <comment>主机ID</comment>
        <translation>主机ID</translation>
    </message>
    <message>
        <source>Highlights</source>
        <comment>操作提示</comment>
        <translation>操作提示</translation>
    </message>
    <message>
        <source>Use the firmware panel to verify connection before starting an upgrade.</source>
        <comment>开始升级前，先在固件面板确认连接状态。</comment>
        <translation>开始升级前，先在固件面板确认连接状态。</translation>
    </message>
    <message>
        <source>Language switching takes effect immediately and refreshes the interface.</source>
        <comment>语言切换会立即生效，并刷新当前界面。</comment>
        <translation>语言切换会立即生效，并刷新当前界面。</translation>
    </message>
    <message>
        <source>Keep the cable connected until the upgrade progress reaches 100 percent.</source>
        <comment>在升级进度到达 100% 前，不要断开连接线。</comment>
        <translation>在升级进度到达 100% 前，不要断开连接线。</translation>
    </message>
    <message>
        <source>Window Background Opacity</source>
        <comment>软件背景透明度</comment>
        <translation>软件背景透明度</translation>
    </message>
    <message>
        <source>Adjust the main window background transparency while keeping the title bar, buttons and content cards readable.</source>
        <comment>调整窗口主背景的透明程度，标题栏、按钮和内容卡片保持清晰。</comment>
        <translation>调整窗口主背景的透明程度，标题栏、按钮和内容卡片保持清晰。</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <comment>其他设置</comment>
        <translation>其他设置</translation>
    </message>
    <message>
        <source>Review device identity information, switch the interface language, and open online manuals.</source>
        <comment>查看设备身份信息、切换界面语言并打开在线文档。</comment>
        <translation>查看设备身份信息、切换界面语言并打开在线文档。</translation>
    </message>
    <message>
        <source>Host Version</source>
        <comment>主机版本号</comment>
        <translation>主机版本号</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>语言切换</comment>
        <translation>语言切换</translation>
    </message>
    <message>
        <source>Online Docs</source>
        <comment>在线文档中心</comment>
        <translation>在线文档中心</translation>
    </message>
    <message>
        <source>Chinese Manual</source>
        <comment>中文手册</comment>
        <translation>中文手册</translation>
    </message>
    <message>
        <source>English Manual</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Export Logs to Desktop</source>
        <comment>日志导出到桌面</comment>
        <translation>日志导出到桌面</translation>
    </message>
    <message>
        <source>Export</source>
        <comment>导出</comment>
        <translation>导出</translation>
    </message>
    <message>
        <source>USB Debug</source>
        <comment>USB调试</comment>
        <translation>USB调试</translation>
    </message>
    <message>
        <source>Detailed USB logs are enabled.</source>
        <comment>USB详细日志已开启。</comment>
        <translation>USB详细日志已开启。</translation>
    </message>
    <message>
        <source>Detailed USB logs are disabled.</source>
        <comment>USB详细日志已关闭。</comment>
        <translation>USB详细日志已关闭。</translation>
    </message>
    <message>
        <source>Save Meter History</source>
        <comment>保存万用表历史</comment>
        <translation>保存万用表历史</translation>
    </message>
    <message>
        <source>Multimeter history will be saved to file.</source>
        <comment>万用表历史数据将保存到文件。</comment>
        <translation>万用表历史数据将保存到文件。</translation>
    </message>
    <message>
        <source>Multimeter history is kept for this session only.</source>
        <comment>万用表历史数据仅保留在本次运行中。</comment>
        <translation>万用表历史数据仅保留在本次运行中。</translation>
    </message>
    <message>
        <source>Upgrade Progress</source>
        <comment>升级进度</comment>
        <translation>升级进度</translation>
    </message>
    <message>
        <source>0%</source>
        <comment>0%</comment>
        <translation>0%</translation>
    </message>
    <message>
        <source>Installing...</source>
        <comment>安装中...</comment>
        <translation>安装中...</translation>
    </message>
    <message>
        <source>Install FEL Driver</source>
        <comment>安装FEL驱动</comment>
        <translation>安装FEL驱动</translation>
    </message>
    <message>
        <source>Processing...</source>
        <comment>处理中...</comment>
        <translation>处理中...</translation>
    </message>
    <message>
        <source>Uninstall FEL Driver</source>
        <comment>卸载FEL驱动</comment>
        <translation>卸载FEL驱动</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <comment>升级</comment>
        <translation>升级</translation>
    </message>
    <message>
        <source>Server Host</source>
        <comment>服务器地址</comment>
        <translation>服务器地址</translation>
    </message>
    <message>
        <source>Host</source>
        <comment>主机地址</comment>
        <translation>主机地址</translation>
    </message>
    <message>
        <source>Example: http://127.0.0.1</source>
        <comment>例如：http://127.0.0.1</comment>
        <translation>例如：http://127.0.0.1</translation>
    </message>
    <message>
        <source>Docs Port</source>
        <comment>文档端口</comment>
        <translation>文档端口</translation>
    </message>
    <message>
        <source>8000</source>
        <comment>8000</comment>
        <translation>8000</translation>
    </message>
    <message>
        <source>API Port</source>
        <comment>API端口</comment>
        <translation>API端口</translation>
    </message>
    <message>
        <source>8078</source>
        <comment>8078</comment>
        <translation>8078</translation>
    </message>
    <message>
        <source>Reset Default</source>
        <comment>恢复默认</comment>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Apply</source>
        <comment>应用</comment>
        <translation>应用</translation>
    </message>
    <message>
        <source>Configure host, docs port, and API port separately.</source>
        <comment>可分别配置主机地址、文档端口和API端口。</comment>
        <translation>可分别配置主机地址、文档端口和API端口。</translation>
    </message>
    <message>
        <source>Server Link</source>
        <comment>服务器连接</comment>
        <translation>服务器连接</translation>
    </message>
    <message>
        <source>Online, checked automatically every 10 seconds.</source>
        <comment>在线，每 10 秒自动检测一次。</comment>
        <translation>在线，每 10 秒自动检测一次。</translation>
    </message>
    <message>
        <source>Offline or unreachable, retrying automatically.</source>
        <comment>离线或不可达，正在自动重试。</comment>
        <translation>离线或不可达，正在自动重试。</translation>
    </message>
    <message>
        <source>Not saved: correct the marked fields.</source>
        <comment>未保存：请修改标出的输入项。</comment>
        <translation>未保存：请修改标出的输入项。</translation>
    </message>
    <message>
        <source>The host may not contain blanks.</source>
        <comment>主机地址不能包含空格。</comment>
        <translation>主机地址不能包含空格。</translation>
    </message>
    <message>
        <source>The host name is longer than 253 characters.</source>
        <comment>主机名超过 253 个字符。</comment>
        <translation>主机名超过 253 个字符。</translation>
    </message>
    <message>
        <source>Leave the port out of the host; use the port fields.</source>
        <comment>主机地址中不要写端口，请填写端口栏。</comment>
        <translation>主机地址中不要写端口，请填写端口栏。</translation>
    </message>
    <message>
        <source>Enter a host name or IP address, e.g. http://127.0.0.1</source>
        <comment>请输入主机名或 IP 地址，例如 http://127.0.0.1</comment>
        <translation>请输入主机名或 IP 地址，例如 http://127.0.0.1</translation>
    </message>
    <message>
        <source>Enter a port from 1 to 65535.</source>
        <comment>请输入 1 到 65535 之间的端口。</comment>
        <translation>请输入 1 到 65535 之间的端口。</translation>
    </message>
    <message>
        <source>Digits only: a port from 1 to 65535.</source>
        <comment>只能输入数字：1 到 65535 之间的端口。</comment>
        <translation>只能输入数字：1 到 65535 之间的端口。</translation>
    </message>
    <message>
        <source>The port must be from 1 to 65535.</source>
        <comment>端口必须在 1 到 65535 之间。</comment>
        <translation>端口必须在 1 到 65535 之间。</translation>
    </message>
</context>
</TS>
