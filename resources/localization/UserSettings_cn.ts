<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>UserSettings</name>
    <message>
        <source>User Login</source>
        <comment>用户登录</comment>
        <translation>用户登录</translation>
    </message>
    <message>
        <source>Use your account to access measurement and tool data.</source>
        <comment>使用账户进入系统并访问测量与工具数据。</comment>
        <translation>使用账户进入系统并访问测量与工具数据。</translation>
    </message>
    <message>
        <source>User Name:</source>
        <comment>用户名:</comment>
        <translation>用户名:</translation>
    </message>
    <message>
        <source>Password:</source>
        <comment>密码：</comment>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Remember The Password</source>
        <comment>记住密码</comment>
        <translation>记住密码</translation>
    </message>
    <message>
        <source>Automatic Login</source>
        <comment>自动登录</comment>
        <translation>自动登录</translation>
    </message>
    <message>
        <source>Forget Password?</source>
        <comment>忘记密码？</comment>
        <translation>忘记密码？</translation>
    </message>
    <message>
        <source>Personal Privacy Policy and Agreement</source>
        <comment>个人隐私保护政策及协议</comment>
        <translation>个人隐私保护政策及协议</translation>
    </message>
    <message>
        <source>No Account?</source>
        <comment>没有账号？</comment>
        <translation>没有账号？</translation>
    </message>
    <message>
        <source>Login In</source>
        <comment>登录</comment>
        <translation>登录</translation>
    </message>
    <message>
        <source>Modify Password</source>
        <comment>修改密码</comment>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Update your credentials securely before returning to login.</source>
        <comment>完成密码修改后再返回登录。</comment>
        <translation>完成密码修改后再返回登录。</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <comment>旧密码：</comment>
        <translation>旧密码：</translation>
    </message>
    <message>
        <source>New Password:</source>
        <comment>新密码：</comment>
        <translation>新密码：</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <comment>确认密码：</comment>
        <translation>确认密码：</translation>
    </message>
    <message>
        <source>Back</source>
        <comment>返回</comment>
        <translation>返回</translation>
    </message>
    <message>
        <source>Confirm</source>
        <comment>确认</comment>
        <translation>确认</translation>
    </message>
    <message>
        <source>User Register</source>
        <comment>用户注册</comment>
        <translation>用户注册</translation>
    </message>
    <message>
        <source>Create a new account for this workstation.</source>
        <comment>为当前工作站创建新账户。</comment>
        <translation>为当前工作站创建新账户。</translation>
    </message>
    <message>
        <source>Email:</source>
        <comment>邮箱:</comment>
        <translation>邮箱:</translation>
    </message>
    <message>
        <source>Register</source>
        <comment>注册</comment>
        <translation>注册</translation>
    </message>
    <message>
        <source>Ampliq Account</source>
        <comment>Ampliq 账户中心</comment>
        <translation>Ampliq 账户中心</translation>
    </message>
    <message>
        <source>Manage sign-in, registration and password recovery in one place.</source>
        <comment>在一个界面中完成登录、注册和密码修改。</comment>
        <translation>在一个界面中完成登录、注册和密码修改。</translation>
    </message>
    <message>
        <source>Highlights</source>
        <comment>功能亮点</comment>
        <translation>功能亮点</translation>
    </message>
    <message>
        <source>Secure credential input with clear role-based flows.</source>
        <comment>更清晰的登录、注册与密码修改流程。</comment>
        <translation>更清晰的登录、注册与密码修改流程。</translation>
    </message>
    <message>
        <source>Unified form layout for faster operation and easier maintenance.</source>
        <comment>统一的表单布局，操作更直接，后续维护也更简单。</comment>
        <translation>统一的表单布局，操作更直接，后续维护也更简单。</translation>
    </message>
    <message>
        <source>Prepared for account APIs without changing the interaction structure.</source>
        <comment>为后续接入账户接口预留结构，不需要再推翻界面交互。</comment>
        <translation>为后续接入账户接口预留结构，不需要再推翻界面交互。</translation>
    </message>
</context>
</TS>
